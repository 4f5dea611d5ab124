/*
 * Forwards text and activation calls to the bound label, and does nothing or returns an empty
 * result while no label is bound.
 */
#include "game/foundation/text_string.h"

#include <utility>

namespace sniper {

std::string TextString::text() const {
    engine::Text* value = Value.Get();
    return value ? value->text : std::string();
}

void TextString::SetText(std::string value) {
    if (engine::Text* label = Value.Get()) label->SetText(std::move(value));
}

engine::SceneObject* TextString::gameObject() {
    // An empty reference is looked up again on the next call.
    if (!_gameObject) {
        if (engine::Text* label = Value.Get()) _gameObject = &label->Owner();
    }
    return _gameObject.Get();
}

void TextString::SetActive(bool active) {
    if (engine::SceneObject* object = gameObject()) object->SetActive(active);
}

}  // namespace sniper
