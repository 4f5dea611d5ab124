/*
 * Checks that an element with a SafeArea component fills the part of its parent that the screen's
 * insets leave free. The tests set a screen size with insets, build or reuse elements, and compare
 * ScreenRect with rectangles worked out by hand in pixels, y up. They cover a child of the canvas
 * through a series of screens, parents that the insets reach partly or not at all, and an offset
 * added by moving the Transform.
 */
#include "engine/ui/safe_area.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::ScreenInsets;

class SafeAreaTest : public UiTest {
protected:
    // Over the whole parent, as the game's screen roots are; the SafeArea decides the rest.
    engine::UiRect& MakeSafeArea(engine::SceneObject& parent, Vec2 pivot = {0.5f, 0.5f}) {
        // Anchors and size stay at the Placement defaults, centre anchors and 100 x 100 units, so
        // a result that covers the safe rectangle can't come from the designed values.
        engine::UiRect& rect = MakeElement(parent, "Safe", {.pivot = pivot});
        rect.Owner().Add<engine::SafeArea>();
        return rect;
    }
};

// Positional insets run left, top, right, bottom: 10, 20, 30, 40 on 1080 x 1920 leaves a width of
// 1080 - 10 - 30 = 1040 and a height of 1920 - 20 - 40 = 1860.
TEST_F(SafeAreaTest, FullScreenRootCoversTheSafeRectOnEveryScreenFromTheFirstLayout) {
    struct Case {
        const char* name;
        int width, height;
        ScreenInsets insets;
        Rect safe;  // pixels, y up
    };
    // In this order: a notch at the first layout, then resizes and rotations.
    const Case cases[] = {
        {"notch upright", 540, 1170, {.top = 90, .bottom = 60}, {0, 60, 540, 1020}},
        {"no insets", 540, 960, {}, {0, 0, 540, 960}},
        {"notch sideways", 1170, 540, {.left = 90, .right = 90, .bottom = 40}, {90, 40, 990, 500}},
        {"bars on every side", 1080, 1920, {10, 20, 30, 40}, {10, 40, 1040, 1860}},
        {"upright again", 540, 1170, {.top = 90, .bottom = 60}, {0, 60, 540, 1020}},
    };
    engine::Canvas& canvas = MakeCanvas();
    // At 540 x 1170 the factor is the geometric middle of 0.5 and 0.609, about 0.552.
    canvas.matchWidthOrHeight = 0.5f;  // scale factors that are not round numbers
    // The insets are set before the element exists, so its first layout already has to take them
    // into account.
    SetScreen(cases[0].width, cases[0].height, cases[0].insets);
    // A corner pivot shows that the filled area doesn't depend on where the pivot is.
    engine::UiRect& safe = MakeSafeArea(canvas.Owner(), {0, 1});
    // Both children sit at their anchors with no offset, so their outer corners must fall on the
    // corners of the safe rectangle.
    engine::UiRect& topRight =
        MakeElement(safe.Owner(), "Coins", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    engine::UiRect& bottomLeft =
        MakeElement(safe.Owner(), "Back", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {80, 80}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height, c.insets);
        EXPECT_EQ(engine::SafeRect(world.World().GetScreen()), c.safe);
        ExpectRectNear(safe.ScreenRect(), c.safe, 1e-2f);
        const Rect coins = topRight.ScreenRect();
        EXPECT_NEAR(coins.x + coins.width, c.safe.x + c.safe.width, 1e-2f);
        EXPECT_NEAR(coins.y + coins.height, c.safe.y + c.safe.height, 1e-2f);
        EXPECT_NEAR(bottomLeft.ScreenRect().x, c.safe.x, 1e-2f);
        EXPECT_NEAR(bottomLeft.ScreenRect().y, c.safe.y, 1e-2f);
    }
    // The layout's own placements are not moves: the designed values are untouched.
    EXPECT_EQ(safe.AnchoredPosition(), Vec2(0, 0));
    // Still the default 100 x 100, although the element was drawn at the size of the safe
    // rectangle.
    EXPECT_EQ(safe.SizeDelta(), Vec2(100, 100));
    EXPECT_EQ(topRight.AnchoredPosition(), Vec2(0, 0));
}

// An inset is measured from the screen's edge, and the element loses just the part that overlaps
// its parent. The box under the side bar spans 20 to 220, so a left inset of 100 takes 80 pixels
// and leaves 120.
TEST_F(SafeAreaTest, DeeperElementLosesOnlyTheInsetThatReachesIntoItsParent) {
    struct Case {
        const char* name;
        Placement parent;
        float parentScale;
        ScreenInsets insets;
        Rect safe;  // pixels on a 1080 x 1920 screen, one pixel per unit
    };
    const Case cases[] = {
        {"top strip under a notch",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}},
         1,
         {.left = 50, .top = 100},
         {50, 1620, 1030, 200}},
        {"corner box the insets miss",
         {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {400, 400}},
         1,
         {.left = 50, .top = 100},
         {680, 0, 400, 400}},
        {"box partly under a side bar",
         {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {200, 200}},
         1,
         {.left = 100},
         {100, 860, 120, 200}},
        // Drawn at 270 … 810 x 480 … 1440: the top 120 pixels are 240 of the parent's units.
        {"half-scaled full-screen parent",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         0.5f,
         {.top = 600},
         {270, 480, 540, 840}},
    };
    engine::Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(1080, 1920, c.insets);
        // Parents from earlier rows stay on the canvas; siblings don't affect one another's
        // layout.
        engine::UiRect& parent = MakeElement(canvas.Owner(), c.name, c.parent);
        parent.GetTransform().SetLocalScale({c.parentScale, c.parentScale, 1});
        engine::UiRect& safe = MakeSafeArea(parent.Owner());
        ExpectRectNear(safe.ScreenRect(), c.safe, 1e-2f);
    }
}

TEST_F(SafeAreaTest, SlideOfTheTransformIsAnOffsetFromTheSafePlace) {
    engine::Canvas& canvas = MakeCanvas();
    SetScreen(540, 1170, {.top = 90, .bottom = 60});
    engine::UiRect& safe = MakeSafeArea(canvas.Owner());
    ExpectRectNear(safe.ScreenRect(), {0, 60, 540, 1020}, 1e-2f);

    // An animation slides the panel 100 units right; a rotation keeps it 100 units off.
    safe.GetTransform().SetLocalPosition(safe.GetTransform().LocalPosition() + engine::Vec3(100, 0, 0));
    // The scale is 540 / 1080 = 0.5 here, so 100 units show as 50 pixels.
    ExpectRectNear(safe.ScreenRect(), {50, 60, 540, 1020}, 1e-2f);
    SetScreen(1170, 540, {.left = 90, .right = 90});
    // Now 1170 / 1080, so the same 100 units are about 108 pixels beyond the left inset of 90.
    const float scale = canvas.ScaleFactor();
    ExpectRectNear(safe.ScreenRect(), {90 + 100 * scale, 0, 990, 540}, 1e-2f);

    // The slide was stored as the anchored position, so setting that to zero puts the panel back
    // on the safe rectangle.
    safe.SetAnchoredPosition({0, 0});
    ExpectRectNear(safe.ScreenRect(), {90, 0, 990, 540}, 1e-2f);
}

}  // namespace
}  // namespace ui_test
