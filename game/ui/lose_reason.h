#pragma once
// LoseReason: the line of the lose panel that says what ended the attempt ("The towers fell"),
// on the panel's text object. The level that was lost writes it just before the panel opens.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace sniper {

class LoseReason : public engine::Behaviour {
public:
    // ---- designer-set ----
    engine::Ref<engine::Text> _text;

    void Show(const std::string& reason);

    /// Writes `reason` on the loaded lose panel's line; nothing when the scene has none.
    static void ShowInScene(const std::string& reason);

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
