/*
 * Tests when the ads timer asks for an interstitial ad and how showing an ad restarts its wait.
 * Each case builds a fresh world, steps it until the request flag rises, reports an ad as shown
 * and measures the next wait. The timer reads its delays from the main data, so that object is
 * created and filled first.
 */
#include "game/economy/ads_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "game/flow/main_data.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

struct Delays {
    float interStartDelay;
    float interIntervalDelay;
    float afterRewardDelay;
};

// The timer with the main data it reads its delays from.
struct Pacing {
    explicit Pacing(TestWorld& world, Delays delays) : world(world) {
        data = &world.Scene().CreateObject("MainData").Add<MainData>();
        data->interStartDelay = delays.interStartDelay;
        data->interIntervalDelay = delays.interIntervalDelay;
        data->afterRewardDelay = delays.afterRewardDelay;
        timer = &world.Scene().CreateObject("AdsTimer").Add<AdsTimer>();
    }
    /// Game seconds from now until the next request is raised.
    double NextRequestAfter() {
        const double from = world.Clock().gameTime;
        // Returns zero at once if a request is already pending. The limit of 1000 game seconds
        // ends the loop when no request comes, and the caller's comparison then fails.
        while (!timer->isRequestedInterstitialAd && world.Clock().gameTime - from < 1000)
            world.Frames(1);
        return world.Clock().gameTime - from;
    }

    TestWorld& world;
    // Both pointers refer to objects in the world's scene, so a Pacing must not be used after its
    // world is gone.
    MainData* data;
    AdsTimer* timer;
};

enum class Shown { Interstitial, Rewarded };

TEST(AdsTimerTest, RequestsComeWhenTheStartDelayOrAShorterDelayRunsOut) {
    struct Case {
        Delays delays;
        Shown shown;
        double first;
        double next;
    };
    // After an interstitial the shorter of start delay and interval decides: 30 against 60 gives
    // 30, and so does 60 against 30. After a rewarded ad the third case waits the full 60 again,
    // not the 10 of its reward delay.
    const Case cases[] = {
        {{30, 60, 0}, Shown::Interstitial, 30, 30},  // the start delay wins over a longer interval
        {{60, 30, 0}, Shown::Interstitial, 60, 30},
        {{60, 30, 10}, Shown::Rewarded, 60, 60},  // a rewarded ad clears the first request
    };
    for (const Case& c : cases) {
        TestWorld world;
        Pacing pacing(world, c.delays);
        EXPECT_NEAR(pacing.NextRequestAfter(), c.first, 0.05) << c.delays.interStartDelay;
        EXPECT_TRUE(pacing.timer->isFirstAdRequsted);
        world.Frames(120);
        EXPECT_TRUE(pacing.timer->isRequestedInterstitialAd) << "waits while a request is pending";
        if (c.shown == Shown::Interstitial) {
            pacing.timer->InterstitialAdShowed();
        } else {
            pacing.timer->RewardAdShowed();
        }
        EXPECT_FALSE(pacing.timer->isRequestedInterstitialAd);
        // Measured from the moment the ad was shown; the frames spent with the request pending do
        // not shorten the wait.
        EXPECT_NEAR(pacing.NextRequestAfter(), c.next, 0.05) << c.delays.interStartDelay;
    }
}

// The old flag is a trace line: it is written only with the timer's debug switch on.
TEST(AdsTimerTest, DefaultDelaysRequestOnTheFirstFrameAndTraceTheOldFlag) {
    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging ? "debugging" : "shipped");
        TestWorld world;
        // Reached through a static call rather than the timer, so each pass sets it explicitly
        // before the timer exists.
        AdsTimer::Debug::Channel().isDebug = debugging;
        Pacing pacing(world, {0, 0, 0});
        world.Frames(1);
        EXPECT_TRUE(pacing.timer->isRequestedInterstitialAd);
        EXPECT_EQ(world.Log().Contains("AdsTimer: isRequestedInterstitialAd = false !!!!!!!!!!!!!!"),
                  debugging);
        // The trace prints the flag as it was before the change: false when the request is raised,
        // true when the shown ad clears it.
        pacing.timer->InterstitialAdShowed();
        EXPECT_EQ(world.Log().Contains("AdsTimer: isRequestedInterstitialAd = true !!!!!!!!!!!!!!"),
                  debugging);
    }
}

}  // namespace
}  // namespace sniper::testing
