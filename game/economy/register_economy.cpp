/*
 * Ties each economy behaviour type to a text name in the registry it is handed.
 */
#include "game/economy/register_economy.h"

#include "engine/data/component_registry.h"
#include "game/economy/ads_timer.h"
#include "game/economy/click_boost.h"
#include "game/economy/reward_ad_button.h"
#include "game/economy/show_ads.h"
#include "game/economy/upgrade_system.h"
#include "game/economy/upgrades_panel_buttons.h"

namespace sniper {

// The strings are independent of the C++ class names: a class can be renamed freely, but a changed
// string no longer matches content that uses the old one.
void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    registry.Add<ShowAds>("ShowAds");
    registry.Add<AdsTimer>("AdsTimer");
    registry.Add<UpgradeSystem>("UpgradeSystem");
    registry.Add<ClickBoost>("ClickBoost");
    registry.Add<UpgradesPanelButtons>("UpgradesPanelButtons");
    registry.Add<RewardAdButton>("RewardAdButton");
}

}  // namespace sniper
