/*
 * Stores the callbacks of ad requests and answers the readiness query from a flag that only the
 * test hook sets. Instance returns the recorded object or has Init look one up and run Initialize
 * on it.
 */
#include "game/economy/show_ads.h"

#include <utility>

#include "engine/core/single_instance.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<ShowAds>;
}

ShowAds* ShowAds::Instance() {
    if (ShowAds* instance = Single::Recorded()) return instance;
    return Init();
}

ShowAds* ShowAds::Init() {
    return Single::Get([](ShowAds& ads) { ads.Initialize(); });
}

void ShowAds::Initialize() {
    Debug::D("ShowAds.DebugEnabled");
}

void ShowAds::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

// Each call adds to the two events, so the callbacks of earlier requests stay; an empty one is
// skipped, which leaves only callable entries there.
void ShowAds::ShowRewardAd(Callback _successCallback, std::string_view _placementName,
                           Callback _failureCallback) {
    Debug::D("ShowRewardAd {0}", _placementName);
    if (_successCallback) successCallback.Add(this, std::move(_successCallback));
    if (_failureCallback) failureCallback.Add(this, std::move(_failureCallback));
}

bool ShowAds::IsRewardAdsReady() {
    Debug::D("IsRewardAdsReady {0}", fakeRewardAdReady_);
    return fakeRewardAdReady_;
}

void ShowAds::ShowInterstitialAd() {
    Debug::D("ShowInterstitialAd");
}

bool ShowAds::InterstitialAdsIsReady() {
    Debug::D("InterstitialAdsIsReady");
    return false;
}

}  // namespace sniper
