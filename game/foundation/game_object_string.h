#pragma once
// GameObjectString: a binding to a scene object by name.

#include <string_view>

#include "engine/core/transform.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class GameObjectString : public ObjectBinding<engine::SceneObject> {
public:
    std::string_view KindName() const override { return "GameObjectString"; }

    /// The bound object, or null.
    engine::SceneObject* gameObject() const { return Value.Get(); }
    /// Its transform, or null.
    engine::Transform* transform() const;
    /// Activates or deactivates the bound object (nothing when unbound).
    void SetActive(bool active);
};

}  // namespace sniper
