#pragma once
// HelicopterEnemy: flies from waypoint to waypoint and hovers at each one to carry out its
// actions: turn, aim, and fire a burst that can bring down a building. After the actions of its
// last waypoint it kills the player; shot down, its rotor spins down and it drops out of the sky.

#include <string>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace engine {
class Template;
}

namespace sniper {
class Rotator;
}

namespace sniper::Actor {

class HelicopterEnemy : public Actor {
public:
    /// Shots of one burst.
    static constexpr int kBurstShots = 10;
    /// The shot (counted from 0) that brings down a targeted building.
    static constexpr int kBuildingShot = 5;
    /// Game seconds after each shot.
    static constexpr float kShotInterval = 0.1f;
    /// Game seconds after the last shot's pause before the burst ends.
    static constexpr float kBurstPause = 2;

    // ---- designer-set ----
    /// The rotor.
    engine::Ref<Rotator> _blades;
    /// Muzzle point of the gun.
    engine::Ref<engine::Transform> _shotVFXPoint;
    /// Muzzle effect of one shot; a copy is made per shot.
    engine::AssetRef<engine::Template> _shotVFXTemplate;
    /// Shown to the player when a burst at a standing building begins.
    std::string _attackWarning = "HELICOPTER OPENING FIRE!";
    /// Shown when the helicopter starts the actions of its last waypoint, after which it kills
    /// the player.
    std::string _approachWarning = "THE HELICOPTER IS AT YOUR POST!";

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnWayPointReached(WayPoint& wayPoint) override;
    void Die() override;

private:
    engine::Routine ActionSequence(engine::Ref<WayPoint> wayPoint);
    engine::Routine Burst(engine::Ref<engine::Transform> target);
};

}  // namespace sniper::Actor
