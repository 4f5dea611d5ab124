/*
 * Exercises the ad gateway with no ad ever finishing: reward requests only add their callbacks to
 * shared success and failure events, and a second gateway in the scene gives way to the first.
 */
#include "game/economy/show_ads.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(ShowAdsTest, KeepsEveryCallbackAndCallsNone) {
    TestWorld world;
    ShowAds& ads = world.Scene().CreateObject("ShowAds").Add<ShowAds>();
    EXPECT_EQ(ShowAds::Instance(), &ads);
    int calls = 0;
    ads.ShowRewardAd([&] { ++calls; }, "level_reward_x3", nullptr);
    // The first request passed no failure callback and adds no handler for it, so two requests
    // leave 2 success handlers but 1 failure handler.
    ads.ShowRewardAd([&] { ++calls; }, "level_reward_x3", [&] { ++calls; });
    world.Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads.successCallback.HandlerCount(), 2);
    EXPECT_EQ(ads.failureCallback.HandlerCount(), 1);
    EXPECT_FALSE(ads.IsRewardAdsReady());
    EXPECT_FALSE(ads.InterstitialAdsIsReady());
}

TEST(ShowAdsTest, ASecondGatewayRemovesItsObject) {
    TestWorld world;
    ShowAds& first = world.Scene().CreateObject("First").Add<ShowAds>();
    world.Scene().CreateObject("Second").Add<ShowAds>();
    world.Frames(1);
    EXPECT_EQ(world.Scene().FindObject("Second"), nullptr);
    EXPECT_EQ(ShowAds::Instance(), &first);
}

}  // namespace
}  // namespace sniper::testing
