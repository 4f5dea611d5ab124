/*
 * Polls the ad gateway each frame and picks one of two looks; a missing gateway counts as no ad
 * ready.
 */
#include "game/economy/reward_ad_button.h"

#include "engine/core/scene_object.h"
#include "game/economy/show_ads.h"
#include "game/ui/button_outlook.h"

namespace sniper {

void RewardAdButton::OnFrame() {
    ButtonOutlook* outlook = Owner().Get<ButtonOutlook>();
    if (!outlook) return;
    ShowAds* ads = ShowAds::Instance();
    outlook->SetOutlook(ads && ads->IsRewardAdsReady() ? kReadyOutlook : kNotReadyOutlook, false);
}

}  // namespace sniper
