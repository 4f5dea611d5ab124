#include "game/actors/punch_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/actors/actor_movement.h"
#include "game/actors/health_bar_3d.h"
#include "game/actors/way_point.h"
#include "game/combat/building.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper::Actor {

void PunchRobotEnemy::OnFirstFrame() {
    UpdateHealthBar();
}

void PunchRobotEnemy::UpdateHealthBar() {
    if (HealthBar3D* bar = _healthBar.Get()) bar->UpdateVisualHP(Health());
}

void PunchRobotEnemy::OnWeakPointDamageReceived(int damage) {
    Actor::OnWeakPointDamageReceived(damage);
    if (damage > 0 && Health() > 0) SetTrigger("TakeDamage");
    UpdateHealthBar();
}

void PunchRobotEnemy::OnWayPointReached(WayPoint& wayPoint) {
    Actor::OnWayPointReached(wayPoint);
    StartRoutine(ActionSequence(&wayPoint));
}

void PunchRobotEnemy::StartMoving() {
    Actor::StartMoving();
    SetBool("Walk", true);
}

void PunchRobotEnemy::StopMovement() {
    Actor::StopMovement();
    SetBool("Walk", false);
}

void PunchRobotEnemy::Die() {
    Actor::Die();
    SetTrigger("Die");
}

void PunchRobotEnemy::Punch(engine::Transform* target) {
    engine::Ref<PunchRobotEnemy> self = this;
    // Both steps only need their objects to still exist (a level unloaded in between makes them
    // do nothing); a robot shot dead meanwhile still lands its punch.
    CoroutineActions::ExecuteAction(_punchDelay, [self] {
        if (PunchRobotEnemy* robot = self.Get()) robot->SetTrigger("Punch");
    });
    engine::Ref<engine::Transform> targetRef = target;
    CoroutineActions::ExecuteAction(_buildDestroyDelay, [self, targetRef] {
        PunchRobotEnemy* robot = self.Get();
        engine::Transform* aimed = targetRef.Get();
        if (!robot || !aimed) return;
        if (Building* building = aimed->Owner().Get<Building>())
            building->Destroy(robot->GetTransform().Position());
    });
}

engine::Routine PunchRobotEnemy::ActionSequence(engine::Ref<WayPoint> wayPoint) {
    for (size_t i = 0;; ++i) {
        WayPoint* point = wayPoint.Get();
        if (!point || i >= point->Actions().size()) break;
        const WayPointAction action = point->Actions()[i];
        engine::Transform* target = action.Target();
        ActorMovement* movement = _movement.Get();
        switch (action.Type()) {
            case WayPointAction::ActionType::Look:
                if (movement && target) co_await movement->LookAt(*target);
                break;
            case WayPointAction::ActionType::Aim:
                if (movement && target) co_await movement->AimAt(*target);
                break;
            case WayPointAction::ActionType::Shoot:
                Punch(target);
                co_await engine::WaitSeconds{kPunchWait};
                break;
        }
    }
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) {
        MoveToNextWayPoint();
    } else {
        KillPlayer();
    }
}

void PunchRobotEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_punchDelay", _punchDelay);
    f("_buildDestroyDelay", _buildDestroyDelay);
    f("_healthBar", _healthBar);
}

}  // namespace sniper::Actor
