#pragma once
// PunchRobotEnemy: a giant walking robot that smashes buildings with its fist. It walks, looks and
// aims like the laser robot; its punch plays the animation and destroys the targeted building
// after two designer delays that run on the shared timed actions, so a death after the punch has
// started does not cancel them.

#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace sniper {
class HealthBar3D;
}

namespace sniper::Actor {

class PunchRobotEnemy : public Actor {
public:
    /// Game seconds from the start of a punch to the next action.
    static constexpr float kPunchWait = 2;

    // ---- designer-set ----
    /// Seconds of game time from the start of a shoot action to the "Punch" trigger.
    float _punchDelay = 0;
    /// Seconds of game time from the start of a shoot action to the building's destruction.
    float _buildDestroyDelay = 0;
    engine::Ref<HealthBar3D> _healthBar;

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;
    void OnFirstFrame() override;

protected:
    void OnWeakPointDamageReceived(int damage) override;
    void OnWayPointReached(WayPoint& wayPoint) override;
    void StopMovement() override;
    void Die() override;

private:
    engine::Routine ActionSequence(engine::Ref<WayPoint> wayPoint);
    void Punch(engine::Transform* target);
    void UpdateHealthBar();
};

}  // namespace sniper::Actor
