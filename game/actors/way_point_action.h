#pragma once
// WayPointAction: one thing an enemy does when it reaches a waypoint, stored in the level data.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class Fields;
}

namespace sniper {

struct WayPointAction {
    /// Stored as a 32-bit integer in level files.
    enum class ActionType : int32_t {
        Look = 0,   // turn the actor's body towards the target
        Aim = 1,    // turn the tower towards the target
        Shoot = 2,  // attack the target (what that means depends on the enemy kind)
    };

    engine::Ref<engine::Transform> _target;
    ActionType _type = ActionType::Look;

    engine::Transform* Target() const { return _target.Get(); }
    ActionType Type() const { return _type; }

    void Reflect(engine::Fields& f);
};

}  // namespace sniper
