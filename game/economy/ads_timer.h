#pragma once
// AdsTimer: paces interstitial ads. It counts game time and raises a request flag when the next
// interstitial is due, from the three delays of the main data, and is told when an interstitial
// or a rewarded ad has been shown.

#include <string_view>

#include "engine/core/behaviour.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class AdsTimer : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "AdsTimer";
    /// Traces the request flag at every request and every shown ad.
    using Debug = DebugLog<AdsTimer>;

    /// Seconds of game time since the last request or reset.
    float timer = 0;
    bool isFirstAdRequsted = false;
    /// A request is pending; the timer stands still while it is set.
    bool isRequestedInterstitialAd = false;
    /// A rewarded ad was shown; the next request waits for afterRewardDelay.
    bool isAfterReward = false;

    /// The instance; the first access finds it. Null when the scene has none.
    static AdsTimer* Instance();

    void RequestInterstitialAd();
    void InterstitialAdShowed();
    void RewardAdShowed();

    void OnCreate() override;
    void OnFrame() override;

private:
    static AdsTimer* Init();
    void LogRequestFlag() const;
};

}  // namespace sniper
