#pragma once
// TextString: a binding to a text element by its object's name.

#include <string>
#include <string_view>

#include "engine/ui/text.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class TextString : public ObjectBinding<engine::Text> {
public:
    std::string_view KindName() const override { return "TextString"; }

    /// The shown text ("" when unbound).
    std::string text() const;
    void SetText(std::string value);
    /// The text's scene object, looked up once and then kept.
    engine::SceneObject* gameObject();
    void SetActive(bool active);

private:
    engine::Ref<engine::SceneObject> _gameObject;
};

}  // namespace sniper
