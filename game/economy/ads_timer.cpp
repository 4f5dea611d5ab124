/*
 * Runs one counter through a cycle: OnFrame adds frame time until a delay is passed,
 * RequestInterstitialAd raises the flag, and OnFrame then idles until InterstitialAdShowed or
 * RewardAdShowed lowers it. Nothing here shows an ad; the raised flag is the signal. The delays
 * are read from the main data on each counting frame, and without main data no time is counted.
 */
#include "game/economy/ads_timer.h"

#include "engine/core/single_instance.h"
#include "engine/loop/world.h"
#include "game/flow/main_data.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<AdsTimer>;
}

AdsTimer* AdsTimer::Instance() {
    if (AdsTimer* instance = Single::Recorded()) return instance;
    return Init();
}

AdsTimer* AdsTimer::Init() {
    return Single::Get([](AdsTimer&) {});
}

void AdsTimer::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

void AdsTimer::LogRequestFlag() const {
    Debug::D("isRequestedInterstitialAd = {0} !!!!!!!!!!!!!!", isRequestedInterstitialAd);
}

void AdsTimer::RequestInterstitialAd() {
    LogRequestFlag();
    isRequestedInterstitialAd = true;
    timer = 0;
}

void AdsTimer::InterstitialAdShowed() {
    LogRequestFlag();
    isRequestedInterstitialAd = false;
    timer = 0;
}

void AdsTimer::RewardAdShowed() {
    LogRequestFlag();
    isFirstAdRequsted = false;
    isRequestedInterstitialAd = false;
    isAfterReward = true;
    timer = 0;
}

void AdsTimer::OnFrame() {
    if (isRequestedInterstitialAd) return;
    MainData* data = MainData::Instance();
    if (!data) return;
    timer += engine::World::Current().GetClock().frameTime;
    // This check also applies after the first request, so the two delays below matter only while
    // they are shorter than interStartDelay. With a start delay of 60 and an interval of 30, the
    // first request comes after 60 seconds and later ones after 30.
    if (timer > data->interStartDelay) {
        RequestInterstitialAd();
        isFirstAdRequsted = true;
        timer = 0;
        return;
    }
    if (isAfterReward) {
        if (timer > data->afterRewardDelay && isFirstAdRequsted) {
            isAfterReward = false;
            RequestInterstitialAd();
            timer = 0;
        }
        return;
    }
    if (timer > data->interIntervalDelay && isFirstAdRequsted) {
        RequestInterstitialAd();
        timer = 0;
    }
}

}  // namespace sniper
