/*
 * Checks how a displayed number follows a stored one. The fixture ties a text and the widget to
 * the cache key "money"; the tests store a number under that key, advance frames, then read
 * curValue and the text. Only the frame step moves the value, as no test calls the widget's
 * methods.
 */
#include "game/ui/set_value_with_anim.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/persistence/cache_util.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

class SetValueWithAnimTest : public ::testing::Test {
protected:
    SetValueWithAnimTest() {
        engine::SceneObject& object = world.Scene().CreateObject("MoneyText");
        text = &object.Add<engine::Text>();
        anim = &object.Add<SetValueWithAnim>();
        anim->valueName = "money";
        anim->valueText = text;
    }

    TestWorld world;  // 60 frames per second
    engine::Text* text;
    SetValueWithAnim* anim;
};

TEST_F(SetValueWithAnimTest, EachFrameClosesTheSpeedTimesFrameTimeShareOfTheRest) {
    CacheUtil::Set("money", 600.0);
    world.Frames(1);
    EXPECT_NEAR(anim->curValue, 1.0, 1e-6) << "0.1 x 1/60 of 600";
    EXPECT_EQ(text->text, "1");
    world.Frames(1);
    // The step shrinks with the gap: 599 is left after the first frame, and 1/600 of that is
    // added.
    EXPECT_NEAR(anim->curValue, 1.0 + 599.0 / 600.0, 1e-6);
    EXPECT_EQ(anim->currentValue, anim->curValue);
}

TEST_F(SetValueWithAnimTest, TheShownValueGlidesWithoutEverSnapping) {
    CacheUtil::Set("money", 600.0);
    double last = 0;
    // Each frame leaves 599/600 of the gap, so 3600 frames leave about 1.5 of the 600: the value
    // stands near 598.5, still below its target.
    for (int second = 0; second < 60; ++second) {
        world.Frames(60);
        ASSERT_GT(anim->curValue, last);
        ASSERT_LT(anim->curValue, 600.0);
        last = anim->curValue;
    }
    EXPECT_GT(last, 595.0);
    EXPECT_EQ(text->text, "599") << "the short format of the value shown, not of the stored one";

    CacheUtil::Set("money", 100.0);
    world.Frames(1);
    EXPECT_LT(anim->curValue, last) << "a lower stored value pulls it down";
}

TEST_F(SetValueWithAnimTest, AMissingKeyOrTextIsNoObstacle) {
    // The marker text reveals any write, even one that would print 0.
    text->text = "before";
    world.Frames(5);
    EXPECT_EQ(text->text, "before") << "a missing key reads as 0, which is already shown";
    EXPECT_EQ(anim->curValue, 0);

    anim->valueText = nullptr;
    CacheUtil::Set("money", 600.0);
    world.Frames(1);
    EXPECT_NEAR(anim->curValue, 1.0, 1e-6);
    EXPECT_EQ(text->text, "before");
}

}  // namespace
}  // namespace sniper::testing
