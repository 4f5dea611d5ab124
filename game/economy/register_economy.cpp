/*
 * Ties the two ad component types to the strings content files use, so changing a string breaks
 * those files.
 */
#include "game/economy/register_economy.h"

#include "engine/data/component_registry.h"
#include "game/economy/ads_timer.h"
#include "game/economy/show_ads.h"

namespace sniper {

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    registry.Add<ShowAds>("ShowAds");
    registry.Add<AdsTimer>("AdsTimer");
}

}  // namespace sniper
