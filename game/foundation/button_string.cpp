/*
 * Gives access to the bound button's click event and scene object; with no button bound, the calls
 * return null or do nothing.
 */
#include "game/foundation/button_string.h"

namespace sniper {

engine::Event<>* ButtonString::onClick() const {
    engine::Button* button = Value.Get();
    return button ? &button->onClick : nullptr;
}

engine::SceneObject* ButtonString::gameObject() {
    // Looks up again while the kept reference is empty.
    if (!_gameObject) {
        if (engine::Button* button = Value.Get()) _gameObject = &button->Owner();
    }
    return _gameObject.Get();
}

void ButtonString::SetActive(bool active) {
    if (engine::SceneObject* object = gameObject()) object->SetActive(active);
}

}  // namespace sniper
