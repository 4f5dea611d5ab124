#pragma once
// ButtonString: a binding to a button by its object's name.

#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class ButtonString : public ObjectBinding<engine::Button> {
public:
    std::string_view KindName() const override { return "ButtonString"; }

    /// The button's click event, or null when unbound.
    engine::Event<>* onClick() const;
    /// The button's scene object, looked up once and then kept.
    engine::SceneObject* gameObject();
    void SetActive(bool active);

private:
    engine::Ref<engine::SceneObject> _gameObject;
};

}  // namespace sniper
