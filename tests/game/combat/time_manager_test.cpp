/*
 * Checks that a newly added time manager replaces the older one as the instance, and that slowing
 * down and resuming set the time scale and the physics step together.
 */
#include "game/combat/time_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(TimeManagerTest, NewestTimeManagerRemainsAndOwnsTheTimeScale) {
    TestWorld tw;
    auto& first = tw.Scene().CreateObject("TimeManager").Add<TimeManager>();
    ASSERT_EQ(TimeManager::Instance(), &first);

    auto& second = tw.Scene().CreateObject("LevelTime").Add<TimeManager>();
    EXPECT_EQ(TimeManager::Instance(), &second);
    EXPECT_TRUE(tw.Log().Contains("Destroying LevelTime, caused by one singleton instance"));
    // Taken while the object still exists; the removal shows only after the next frame, and from
    // then on the plain reference first must not be used.
    engine::Ref<TimeManager> older(&first);
    tw.Frames(1);
    EXPECT_FALSE(older) << "the older time manager's object is destroyed";
    EXPECT_EQ(TimeManager::Instance(), &second);

    second._slowTimeScale = 0.1f;
    second.SlowDown();
    EXPECT_FLOAT_EQ(tw.Clock().timeScale, 0.1f);
    // The step shrinks by the same factor as the time scale, so physics runs equally often in real
    // time.
    EXPECT_FLOAT_EQ(tw.Clock().physicsStep, 0.1f * TimeManager::FixedDeltaTimeMultiplier);
    second.ResumeNormal();
    EXPECT_FLOAT_EQ(tw.Clock().timeScale, TimeManager::NormalTimeScale);
    EXPECT_FLOAT_EQ(tw.Clock().physicsStep, TimeManager::FixedDeltaTimeMultiplier);
}

}  // namespace
}  // namespace sniper::testing
