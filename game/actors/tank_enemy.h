#pragma once
// TankEnemy: drives its waypoint path and at each waypoint turns, aims its turret and fires at a
// building as the waypoint's actions say. After the actions of its last waypoint it kills the
// player; destroyed, its turret is blown off the hull.

#include <string>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace engine {
class Template;
}

namespace sniper::Actor {

class TankEnemy : public Actor {
public:
    /// Game seconds from the start of a shoot action to the shot.
    static constexpr float kAimPause = 0.5f;
    /// Game seconds after the shot before the next action.
    static constexpr float kReloadPause = 2;
    /// The blast that throws the turret off sits this far below it, so the turret flies up.
    static constexpr float kTurretBlastDepth = 2;
    static constexpr float kTurretBlastRadius = 100;

    // ---- designer-set ----
    /// Muzzle of the gun.
    engine::Ref<engine::Transform> _shotVFXPoint;
    /// Muzzle effect of one shot; a copy is made per shot.
    engine::AssetRef<engine::Template> _shotVFXTemplate;
    /// Shown to the player when the tank is about to fire at a standing building.
    std::string _attackWarning = "TANK TAKING AIM!";
    /// Shown when the tank starts the actions of its last waypoint, after which it kills the
    /// player.
    std::string _approachWarning = "THE TANK IS AT YOUR POST!";

    void Reflect(engine::Fields& f) override;

protected:
    void OnWayPointReached(WayPoint& wayPoint) override;
    void Die() override;

private:
    engine::Routine ActionSequence(engine::Ref<WayPoint> wayPoint);
    engine::Routine Shoot(engine::Ref<engine::Transform> target);
    void BlowOffTurret();
};

}  // namespace sniper::Actor
