#pragma once
// ShowAds: the gateway through which the game asks for rewarded and interstitial ads. No ad
// provider is connected: the callbacks it is given are kept and never called, and no ad is ever
// ready.

#include <functional>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class ShowAds : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "ShowAds";
    using Debug = DebugLog<ShowAds>;
    using Callback = std::function<void()>;

    /// Success callbacks of every rewarded-ad request so far.
    engine::Event<> successCallback;
    /// Failure callbacks of every rewarded-ad request that gave one.
    engine::Event<> failureCallback;

    /// The instance; the first access finds it. Null when the scene has none.
    static ShowAds* Instance();

    /// Keeps the callbacks; `_failureCallback` may be empty.
    void ShowRewardAd(Callback _successCallback, std::string_view _placementName, Callback _failureCallback);
    /// False until a provider reports a loaded rewarded ad (or a test stands in for one).
    bool IsRewardAdsReady();
    void ShowInterstitialAd();
    bool InterstitialAdsIsReady();

    /// Test hook: stands in for a provider that has a rewarded ad loaded.
    void FakeRewardAdReady(bool isReady) { fakeRewardAdReady_ = isReady; }

    void OnCreate() override;

private:
    static ShowAds* Init();
    void Initialize();

    bool fakeRewardAdReady_ = false;
};

}  // namespace sniper
