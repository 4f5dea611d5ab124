/*
 * Shows the price and level that PlayerDataController pushes in, and sends clicks back to it. A
 * purchase makes the controller call these setters again, so no amount is kept here. Each widget
 * reference may be unset; the setter then skips it.
 */
#include "game/persistence/damage_upgrade_ui.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/persistence/player_data_controller.h"

namespace sniper::Leveling {

void DamageUpgradeUI::ActivateButton() {
    if (_buy) _buy->SetInteractable(true);
    if (_arrow) _arrow->Owner().SetActive(true);
}

void DamageUpgradeUI::DeactivateButton() {
    if (_buy) _buy->SetInteractable(false);
    if (_arrow) _arrow->Owner().SetActive(false);
}

void DamageUpgradeUI::SetLevel(int32_t level) {
    if (_level) _level->SetText(fmt::format("{0}{1}", LevelPrefix, level));
}

void DamageUpgradeUI::SetCost(int32_t cost) {
    if (_cost) _cost->SetText(fmt::format("{0}", cost));
}

void DamageUpgradeUI::OnCreate() {
    if (_buy) _buy->onClick.Add(*this, [this] { OnBuyButtonClicked(); });
}

void DamageUpgradeUI::OnBuyButtonClicked() {
    // Instance() is null in a scene without a controller; the click then does nothing.
    if (PlayerDataController* controller = PlayerDataController::Instance()) controller->IncreaseDamage();
}

void DamageUpgradeUI::Reflect(engine::Fields& f) {
    f("_buy", _buy);
    f("_arrow", _arrow);
    f("_level", _level);
    f("_cost", _cost);
}

}  // namespace sniper::Leveling
