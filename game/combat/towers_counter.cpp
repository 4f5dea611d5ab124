/*
 * Compares the level's building count with the last one shown after each frame and rewrites the
 * HUD only on a difference. No RifleLevel or no building manager counts as 0 of 0, which hides
 * count and icon.
 */
#include "game/combat/towers_counter.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/building_manager.h"
#include "game/combat/rifle_level.h"

namespace sniper {

void TowersCounter::OnAfterFrame() {
    auto* level = dynamic_cast<RifleLevel*>(Level::Instance());
    const BuildingManager* buildings = level ? level->_buildingManager.Get() : nullptr;
    if (buildings) {
        Show(buildings->Standing(), buildings->Total());
    } else {
        Show(0, 0);
    }
}

void TowersCounter::Show(int standing, int total) {
    // The shown values start at -1, so the first call gets through even for 0 of 0.
    if (standing == _shownStanding && total == _shownTotal) return;
    _shownStanding = standing;
    _shownTotal = total;
    const bool any = total > 0;
    if (engine::Image* icon = _icon.Get()) icon->Owner().SetActive(any);
    engine::Text* text = _text.Get();
    if (!text) return;
    text->Owner().SetActive(any);
    text->SetText(std::to_string(standing) + "/" + std::to_string(total));
    // 2 of 3 takes the danger colour, 3 of 3 the safe one.
    text->color = standing < total ? _dangerColor : _safeColor;
}

void TowersCounter::Reflect(engine::Fields& f) {
    f("_text", _text);
    f("_icon", _icon);
    f("_safeColor", _safeColor);
    f("_dangerColor", _dangerColor);
}

}  // namespace sniper
