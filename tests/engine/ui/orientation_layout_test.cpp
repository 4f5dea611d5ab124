/*
 * Checks that an element swaps to its landscape placement when the screen is wider than tall and
 * back to its designed one when upright. The fixture builds two elements under one canvas, each
 * with an OrientationLayout, and SetUp fills in the sideways values. The tests change the screen
 * size and then read ScreenRect, which shows the placement in force, while the designed values on
 * the UiRect and the landscape values on the component are compared separately to see which of the
 * two a step has changed.
 */
#include "engine/ui/orientation_layout.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vec3;

class OrientationLayoutTest : public UiTest {
protected:
    engine::Canvas& canvas = MakeCanvas();
    // Upright at the top-left corner; sideways a tall box at the middle of the right edge.
    engine::UiRect& coins =
        MakeElement(canvas.Owner(), "Coins", {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}});
    engine::OrientationLayout& coinsLandscape = coins.Owner().Add<engine::OrientationLayout>();
    // Sideways only higher up: everything else stays as designed.
    engine::UiRect& badge =
        MakeElement(canvas.Owner(), "Badge", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 80}});
    engine::OrientationLayout& badgeLandscape = badge.Owner().Add<engine::OrientationLayout>();

    // Runs after the member initialisers, so both elements already exist. Scaling by the short
    // side keeps that side 1080 units long whichever way the screen is turned. Sideways at 1920 x
    // 1080 the coins' right edge is then 1920 - 40 = 1880 and their left edge 1880 - 240 = 1640.
    void SetUp() override {
        canvas.scaleMode = engine::CanvasScaleMode::ScaleWithShortSide;
        coinsLandscape.landscapeAnchorMin = {1, 0.5f};
        coinsLandscape.landscapeAnchorMax = {1, 0.5f};
        coinsLandscape.landscapePivot = {1, 0.5f};
        coinsLandscape.landscapeAnchoredPosition = {-40, 0};
        coinsLandscape.landscapeSizeDelta = {240, 400};
        badgeLandscape.landscapeAnchoredPosition = {0, 100};
    }

    // Compares exactly, with no tolerance: the designed values must come back bit for bit, not as
    // the result of a calculation.
    void ExpectDesignedValues(const engine::UiRect& rect, const Placement& p) {
        EXPECT_EQ(rect.AnchorMin(), p.anchorMin);
        EXPECT_EQ(rect.AnchorMax(), p.anchorMax);
        EXPECT_EQ(rect.Pivot(), p.pivot);
        EXPECT_EQ(rect.AnchoredPosition(), p.anchoredPosition);
        EXPECT_EQ(rect.SizeDelta(), p.sizeDelta);
    }
};

TEST_F(OrientationLayoutTest, FollowsTheScreenAndComesBackToTheDesignedValuesExactly) {
    struct Case {
        const char* name;
        int width, height;
        bool landscape;
        Rect coins, badge;  // canvas units; pixels are these times the scale factor
    };
    // The order matters, since one set of elements goes through all the rows and a leftover from
    // the row before would show. On the 4:3 tablet the scale is 1536 / 1080, so the canvas is 1440
    // x 1080 units and the coins start at 1440 - 40 - 240 = 1160.
    const Case cases[] = {
        {"16:9 sideways", 1920, 1080, true, {1640, 340, 240, 400}, {860, 100, 200, 80}},
        {"9:16 upright", 1080, 1920, false, {40, 1740, 300, 120}, {440, 30, 200, 80}},
        {"21:9 sideways", 2520, 1080, true, {2240, 340, 240, 400}, {1160, 100, 200, 80}},
        {"3:4 tablet upright", 1536, 2048, false, {40, 1260, 300, 120}, {440, 30, 200, 80}},
        {"4:3 tablet sideways", 2048, 1536, true, {1160, 340, 240, 400}, {620, 100, 200, 80}},
        {"9:16 upright again", 1080, 1920, false, {40, 1740, 300, 120}, {440, 30, 200, 80}},
    };
    // Empty until the first 1080 x 1920 row fills it.
    std::optional<Vec3> uprightPosition;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height);
        const float scale = canvas.ScaleFactor();
        const auto pixels = [scale](const Rect& r) {
            return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
        };
        ExpectRectNear(coins.ScreenRect(), pixels(c.coins), 1e-2f);
        ExpectRectNear(badge.ScreenRect(), pixels(c.badge), 1e-2f);
        EXPECT_EQ(coinsLandscape.InLandscape(), c.landscape);
        // Two rows have this width, with other screens between them. The first stores the position
        // and the second must match it exactly, so rounding that built up over the rotations would
        // fail here.
        if (c.width == 1080) {
            if (!uprightPosition) uprightPosition = coins.GetTransform().LocalPosition();
            EXPECT_EQ(coins.GetTransform().LocalPosition(), *uprightPosition);
        }
    }
    ExpectDesignedValues(coins, {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}});
    ExpectDesignedValues(badge, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 80}});
    EXPECT_EQ(coinsLandscape.landscapeAnchoredPosition, Vec2(-40, 0));
}

// While the screen is sideways, a change of the Transform is written to the landscape position if
// the element has one, and otherwise to the designed position.
TEST_F(OrientationLayoutTest, MovesSidewaysKeepToTheSidewaysPosition) {
    // A third element with no sideways position: a move moves its designed position as usual.
    engine::UiRect& hint =
        MakeElement(canvas.Owner(), "Hint", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    hint.Owner().Add<engine::OrientationLayout>().landscapeSizeDelta = {50, 50};
    SetScreen(1920, 1080);
    for (engine::UiRect* rect : {&coins, &badge, &hint})
        rect->GetTransform().SetLocalPosition(rect->GetTransform().LocalPosition() + Vec3(10, 5, 0));
    ExpectRectNear(coins.ScreenRect(), {1650, 345, 240, 400}, 1e-2f);
    ExpectRectNear(badge.ScreenRect(), {870, 105, 200, 80}, 1e-2f);
    ExpectRectNear(hint.ScreenRect(), {945, 520, 50, 50}, 1e-2f);
    // The move of 10, 5 was added to -40, 0, and the designed 40, -60 below stays as it was.
    EXPECT_EQ(coinsLandscape.landscapeAnchoredPosition, Vec2(-30, 5));
    EXPECT_EQ(badgeLandscape.landscapeAnchoredPosition, Vec2(10, 105));
    EXPECT_EQ(coins.AnchoredPosition(), Vec2(40, -60));
    EXPECT_EQ(hint.AnchoredPosition(), Vec2(10, 5));

    // Upright again, coins and badge show no trace of the move, but the hint keeps it: 540 + 10 -
    // 50 = 500 and 960 + 5 - 50 = 915.
    SetScreen(1080, 1920);
    ExpectRectNear(coins.ScreenRect(), {40, 1740, 300, 120}, 1e-2f);
    ExpectRectNear(badge.ScreenRect(), {440, 30, 200, 80}, 1e-2f);
    ExpectRectNear(hint.ScreenRect(), {500, 915, 100, 100}, 1e-2f);
    SetScreen(1920, 1080);
    ExpectRectNear(coins.ScreenRect(), {1650, 345, 240, 400}, 1e-2f);
    ExpectRectNear(badge.ScreenRect(), {870, 105, 200, 80}, 1e-2f);
}

TEST_F(OrientationLayoutTest, DisabledItKeepsTheDesignedValues) {
    SetScreen(1920, 1080);
    coinsLandscape.SetEnabled(false);
    // The designed placement on a sideways canvas: the top edge is 60 units below 1080, so the
    // bottom is at 1080 - 60 - 120 = 900.
    ExpectRectNear(coins.ScreenRect(), {40, 900, 300, 120}, 1e-2f);
    coinsLandscape.SetEnabled(true);
    ExpectRectNear(coins.ScreenRect(), {1640, 340, 240, 400}, 1e-2f);
}

}  // namespace
}  // namespace ui_test
