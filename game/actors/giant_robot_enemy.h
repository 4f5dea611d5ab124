#pragma once
// GiantRobotEnemy: what the laser robot and the punch robot share. Both walk their waypoint path
// with the "Walk" bool, look and aim as a waypoint's actions say, show their health on a block
// bar (hidden at death), trigger "TakeDamage" on real damage and "Die" at death, and kill the
// player after the actions of their last waypoint. They differ in their attack and in how they walk on.

#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace engine {
class Transform;
}

namespace sniper {
class HealthBar3D;
}

namespace sniper::Actor {

class GiantRobotEnemy : public Actor {
public:
    // ---- designer-set ----
    engine::Ref<HealthBar3D> _healthBar;
    /// Shown to the player when the robot starts the actions of a waypoint that attack.
    std::string _attackWarning = "ATTACK INCOMING!";
    /// Shown when the robot starts the actions of its last waypoint, after which it kills the
    /// player.
    std::string _approachWarning = "THE ROBOT IS AT YOUR POST!";

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;
    void OnFirstFrame() override;

protected:
    void OnWeakPointDamageReceived(int damage) override;
    void OnWayPointReached(WayPoint& wayPoint) override;
    void StopMovement() override;
    void Die() override;

    /// The attack of a shoot action; the sequence goes on when it ends.
    virtual engine::Routine Attack(engine::Ref<engine::Transform> target) = 0;
    /// Walks on to the next waypoint after the actions of a reached one.
    virtual void WalkOn() = 0;

private:
    engine::Routine ActionSequence(engine::Ref<WayPoint> wayPoint);
    void WarnOfThreat(const WayPoint& wayPoint);
    void UpdateHealthBar();
};

}  // namespace sniper::Actor
