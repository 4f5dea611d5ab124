#pragma once
// ScopeView: what the rifle's scope of a level can aim at. The aim ray starts at the scope
// camera, which turns only within the camera controller's limits, and it stops at the first
// solid collider it meets; a weak point can be shot when that collider is the weak point's own.

#include <set>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace sniper {
class Building;
class CameraController;
}  // namespace sniper

namespace sniper::checks {

class LevelReport;

struct Sight {
    enum class Kind { Visible, OutsideLimits, Hidden };
    Kind kind = Kind::Visible;
    /// OutsideLimits: degrees of pitch and yaw beyond the limits.
    float beyondLimits = 0;
    /// Hidden: what is in the way, as a designer would name it.
    std::string blocker;
};

class ScopeView {
public:
    /// `scope` is the scope camera's object; the actors of the level are left out of the
    /// standing colliders, since they move (a moving actor is looked at with its own colliders).
    ScopeView(const CameraController& controller, const engine::SceneObject& scope,
              const engine::SceneObject& levelRoot, const LevelReport& report);

    /// How the scope sees `targets` (the colliders of one weak point) with their actor where it
    /// stands now: the actor's own colliders may be in the way, the buildings in `fallen` are not.
    Sight Look(const std::vector<const engine::Collider*>& targets,
               const std::vector<const engine::Collider*>& actorColliders,
               const std::set<const Building*>& fallen) const;

    /// "pitch -20° to 30°, yaw -45° to 45°".
    std::string LimitsText() const;

private:
    struct Standing {
        const engine::Collider* collider;
        engine::Bounds bounds;
        const Building* building;  // the building it belongs to, if any
        std::string name;
    };

    float BeyondLimits(engine::Vec3 direction) const;

    engine::Vec3 origin_;
    bool limited_;
    float pitchMin_, pitchMax_, yawMin_, yawMax_;
    std::vector<Standing> standing_;
};

}  // namespace sniper::checks
