/*
 * Checks a widget that blinks an image to white and back by driving one float of a material. Make
 * builds each widget inactive on a material common to all of them; a test sets the remaining
 * fields, activates the object and starts a blink by a tap or by waiting out the pause. Record
 * then advances the world frame by frame and samples the whiteness, so the tests judge the shape
 * of the curve and its end values.
 */
#include "game/ui/ui_color_invert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/coroutine_actions.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

constexpr auto kWhite = UIColorInvert::kOverrideWhite;

// Widgets on images that share one material, with the host of the timed actions.
class UIColorInvertTest : public ::testing::Test {
protected:
    UIColorInvertTest() {
        world.Scene().CreateObject("CoroutineActions").Add<CoroutineActions>();
        world.Scene().CreateObject("Canvas").Add<engine::Canvas>();
        shared->SetFloat(kWhite, 0);
    }

    /// An image filling the given share of the screen's width, from the left edge.
    UIColorInvert& Make(const std::string& name, float left, float right, float blinkSpeed) {
        engine::SceneObject& object = world.Scene().CreateObject(name, world.Scene().FindObject("Canvas"));
        // Kept inactive until the test activates it, so that the image, speed and flags are all
        // set before the widget first becomes active.
        object.SetActive(false);
        auto& rect = object.Add<engine::UiRect>();
        // With a zero size delta the rectangle is exactly the anchored area: 0 to 0.5 covers the
        // left half, so a tap on one half cannot hit a widget on the other.
        rect.SetAnchors({left, 0}, {right, 1});
        rect.SetSizeDelta({0, 0});
        auto& image = object.Add<engine::Image>();
        image.material = engine::AssetRef<engine::Material>(shared);
        auto& widget = object.Add<UIColorInvert>();
        widget.image = &image;
        widget.blinkSpeed = blinkSpeed;
        widget.isClickable = true;
        return widget;
    }
    // The fallback of -1 lies outside the 0 to 1 range of a blink, so it cannot pass for a real
    // reading.
    static float Whiteness(const UIColorInvert& widget) { return widget.material->GetFloat(kWhite, -1); }
    /// Whiteness after each of `frames` frames.
    std::vector<float> Record(const UIColorInvert& widget, int frames) {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i) {
            world.Frames(1);
            values.push_back(Whiteness(widget));
        }
        return values;
    }

    GameTestWorld world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("ui");
};

TEST_F(UIColorInvertTest, APressFlashesToWhiteAndBackThroughItsOwnMaterial) {
    UIColorInvert& widget = Make("Icon", 0, 1, 6);  // a sixth of a second each way
    widget.Owner().SetActive(true);
    ASSERT_NE(widget.material, shared);
    EXPECT_EQ(widget.image->material.Get(), widget.material.get());

    ASSERT_TRUE(world.Click("Icon"));
    // At 60 frames per second a sixth of a second is 10 frames, so the rise and fall take about 20
    // and the other 20 show that the value stays at rest.
    std::vector<float> values = Record(widget, 40);
    size_t top = 0;
    // Finds the last sample of the opening run that does not fall. Equal neighbours count as part
    // of the rise, so a plateau at 1 does not end the search early.
    while (top + 1 < values.size() && values[top + 1] >= values[top])
        ++top;
    EXPECT_EQ(values[top], 1.0f) << "the rise ends on exactly 1";
    for (size_t i = top + 1; i < values.size(); ++i)
        EXPECT_LE(values[i], values[i - 1]) << "frame " << i;
    EXPECT_EQ(values.back(), 0.0f) << "the fall ends on exactly 0";
    EXPECT_GT(values[top / 2], 0.0f) << "it glides up";
    EXPECT_LT(values[top / 2], 1.0f);
    EXPECT_EQ(shared->GetFloat(kWhite), 0.0f) << "the other images keep their look";
}

TEST_F(UIColorInvertTest, APressDoesNothingUnlessClickable) {
    UIColorInvert& widget = Make("Icon", 0, 1, 6);
    widget.isClickable = false;
    widget.Owner().SetActive(true);
    world.Click("Icon");
    for (float value : Record(widget, 20))
        EXPECT_EQ(value, 0.0f);
}

TEST_F(UIColorInvertTest, SelfAnimatedBlinksAfterTheRandomPause) {
    UIColorInvert& widget = Make("Icon", 0, 1, 60);
    widget.isSelfAnimated = true;
    // Equal bounds pin the random pause to half a second, which makes the due time predictable.
    widget.randomDelay = {0.5f, 0.5f};
    widget.Owner().SetActive(true);
    const double due = widget.time;
    EXPECT_DOUBLE_EQ(due, world.Clock().gameTime + 0.5);
    // Stops while the next frame would still reach the due time, so every frame checked here lies
    // wholly before the blink.
    while (world.Clock().gameTime + world.Clock().frameTime < due) {
        world.Frames(1);
        ASSERT_EQ(Whiteness(widget), 0.0f);
    }
    world.Frames(2);
    EXPECT_GT(Whiteness(widget), 0.0f);
    EXPECT_NEAR(widget.time, due + 0.5, 1.0 / 60) << "the next blink is planned when one starts";
}

TEST_F(UIColorInvertTest, WithoutSelfAnimationAnOutsideValueIsCopiedToTheMaterial) {
    UIColorInvert& widget = Make("Icon", 0, 1, 6);
    widget.Owner().SetActive(true);
    widget.value = 0.4f;
    world.Frames(1);
    EXPECT_EQ(Whiteness(widget), 0.4f);
    EXPECT_EQ(widget.oldValue, 0.4f);
}

TEST_F(UIColorInvertTest, ALaterBlinkOfAnyWidgetStopsTheRunningOne) {
    UIColorInvert& left = Make("Left", 0, 0.5f, 6);
    UIColorInvert& right = Make("Right", 0.5f, 1, 6);
    left.Owner().SetActive(true);
    right.Owner().SetActive(true);
    world.Click("Left");
    world.Frames(1);
    world.Click("Right");
    // Taken after the second tap and before another frame, this is the level at which the first
    // blink was cut off. The two bounds below prove that it was really under way; at 0 or 1 the
    // later equality could hold for a finished blink too.
    const float stopped = Whiteness(left);
    ASSERT_GT(stopped, 0.0f);
    ASSERT_LT(stopped, 1.0f);
    std::vector<float> values = Record(right, 40);
    EXPECT_EQ(Whiteness(left), stopped) << "the first widget stays part-way white";
    EXPECT_EQ(values.back(), 0.0f) << "the later blink runs to its end";
}

}  // namespace
}  // namespace sniper::testing
