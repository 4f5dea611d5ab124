#pragma once
// LaserRobotEnemy: a giant walking robot. At waypoints it looks and aims as the actions say and,
// for a shoot action, sweeps its laser beam sideways across the target, destroying a targeted
// building at once. When it has worked through its last waypoint it kills the player.

#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "game/actors/giant_robot_enemy.h"

namespace sniper {
class Laser;
}  // namespace sniper

namespace sniper::Actor {

class LaserRobotEnemy : public GiantRobotEnemy {
public:
    /// Game seconds between the end of a sweep and the next action.
    static constexpr float kBlinkWait = 2;

    // ---- designer-set ----
    /// The beam, on the robot's beam emitter.
    engine::Ref<Laser> _laser;
    /// Half width of the sweep about the emitter's local vertical axis, degrees.
    float _laserOffsetY = 0;
    /// How long the beam stays on per shot, seconds of game time.
    float _laserDuration = 0;

    void Reflect(engine::Fields& f) override;

protected:
    void Die() override;
    engine::Routine Attack(engine::Ref<engine::Transform> target) override;
    /// The movement walks on directly (the trail effect is not restarted).
    void WalkOn() override;

private:
    engine::Routine LaserSweep();
};

}  // namespace sniper::Actor
