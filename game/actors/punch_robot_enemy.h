#pragma once
// PunchRobotEnemy: a giant walking robot that smashes buildings with its fist. It walks, looks and
// aims like the laser robot; its punch plays the animation and destroys the targeted building
// after two designer delays that run on the shared timed actions, so a death after the punch has
// started does not cancel them.

#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "game/actors/giant_robot_enemy.h"

namespace sniper::Actor {

class PunchRobotEnemy : public GiantRobotEnemy {
public:
    /// Game seconds from the start of a punch to the next action.
    static constexpr float kPunchWait = 2;

    // ---- designer-set ----
    /// Seconds of game time from the start of a shoot action to the "Punch" trigger.
    float _punchDelay = 0;
    /// Seconds of game time from the start of a shoot action to the building's destruction.
    float _buildDestroyDelay = 0;

    void Reflect(engine::Fields& f) override;

protected:
    engine::Routine Attack(engine::Ref<engine::Transform> target) override;
    /// Walks on through the actor, which also restarts the trail effect.
    void WalkOn() override { MoveToNextWayPoint(); }

private:
    void Punch(engine::Ref<engine::Transform> target);
};

}  // namespace sniper::Actor
