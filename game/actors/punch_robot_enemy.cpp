#include "game/actors/punch_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/combat/building.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper::Actor {

void PunchRobotEnemy::Punch(engine::Ref<engine::Transform> target) {
    engine::Ref<PunchRobotEnemy> self = this;
    // Both steps only need their objects to still exist (a level unloaded in between makes them
    // do nothing); a robot shot dead meanwhile still lands its punch.
    CoroutineActions::ExecuteAction(_punchDelay, [self] {
        if (PunchRobotEnemy* robot = self.Get()) robot->SetTrigger("Punch");
    });
    CoroutineActions::ExecuteAction(_buildDestroyDelay, [self, target] {
        PunchRobotEnemy* robot = self.Get();
        engine::Transform* aimed = target.Get();
        if (!robot || !aimed) return;
        if (Building* building = aimed->Owner().Get<Building>())
            building->Destroy(robot->GetTransform().Position());
    });
}

engine::Routine PunchRobotEnemy::Attack(engine::Ref<engine::Transform> target) {
    Punch(target);
    co_await engine::WaitSeconds{kPunchWait};
}

void PunchRobotEnemy::Reflect(engine::Fields& f) {
    GiantRobotEnemy::Reflect(f);
    f("_punchDelay", _punchDelay);
    f("_buildDestroyDelay", _buildDestroyDelay);
}

}  // namespace sniper::Actor
