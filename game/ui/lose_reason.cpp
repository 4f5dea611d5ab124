/*
 * Writes the reason for a lost attempt into a text, on a given LoseReason or on the first one
 * found in the current world's scene.
 */
#include "game/ui/lose_reason.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/ui/text.h"

namespace sniper {

void LoseReason::Show(const std::string& reason) {
    if (engine::Text* text = _text.Get()) text->SetText(reason);
}

void LoseReason::ShowInScene(const std::string& reason) {
    if (LoseReason* line = engine::World::Current().GetScene().FindFirst<LoseReason>(true))
        line->Show(reason);
}

void LoseReason::Reflect(engine::Fields& f) {
    f("_text", _text);
}

}  // namespace sniper
