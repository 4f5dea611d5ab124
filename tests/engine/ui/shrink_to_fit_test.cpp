#include "engine/ui/shrink_to_fit.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vec3;

// The game's cards: 920 x 1180 units, designed for the 1080 x 1920 portrait reference.
class ShrinkToFitTest : public UiTest {
protected:
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& card = MakeElement(canvas.Owner(), "Card", {.sizeDelta = {920, 1180}});
    engine::ShrinkToFit& fit = card.Owner().Add<engine::ShrinkToFit>();

    void SetUp() override {
        canvas.scaleMode = engine::CanvasScaleMode::ScaleWithShortSide;
        fit.margin = 40;
    }
};

TEST_F(ShrinkToFitTest, ShrinksToTheParentLessTheMarginButNeverGrowsNorGoesBelowTheMinimum) {
    struct Case {
        const char* name;
        int width, height;
        float minScale;
        float fit;
    };
    const float sideways = 1000.0f / 1180.0f;  // 1080 - 2 x 40 units of height for 1180
    const Case cases[] = {
        {"reference upright", 1080, 1920, 0.5f, 1},
        {"16:9 sideways", 1920, 1080, 0.5f, sideways},
        {"21:9 sideways", 2520, 1080, 0.5f, sideways},
        {"small 16:9 sideways", 960, 540, 0.5f, sideways},
        {"4:3 tablet sideways", 2048, 1536, 0.5f, sideways},
        {"3:4 tablet upright: room to spare, no growth", 1536, 2048, 0.5f, 1},
        {"sideways with a high minimum", 1920, 1080, 0.9f, 0.9f},
        {"upright again", 1080, 1920, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height);
        fit.minScale = c.minScale;
        const Rect pixels = card.ScreenRect();
        const float scale = canvas.ScaleFactor();
        EXPECT_NEAR(pixels.width, 920 * c.fit * scale, 1e-2f);
        EXPECT_NEAR(pixels.height, 1180 * c.fit * scale, 1e-2f);
        EXPECT_NEAR(pixels.Center().x, c.width * 0.5f, 1e-2f);
        EXPECT_NEAR(pixels.Center().y, c.height * 0.5f, 1e-2f);
        EXPECT_NEAR(fit.Fit(), c.fit, 1e-6f);
    }
    // Back at the reference the card is exactly as designed.
    EXPECT_EQ(card.GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(card.SizeDelta(), Vec2(920, 1180));
}

TEST_F(ShrinkToFitTest, ButtonInAShrunkCardTakesTheClickWhereItIsDrawn) {
    SetScreen(1920, 1080);  // one pixel per unit, card centred at 960, 540
    int clicks = 0;
    MakeButton(card.Owner(), "Close", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}}, clicks);
    const float f = 1000.0f / 1180.0f;
    // The button's centre is 340, 520 units from the card's; the card is drawn at f of its size.
    const Vec2 drawn{960 + 340 * f, 540 + 520 * f};
    const Vec2 designed{960 + 340, 540 + 520};

    Tap(designed);  // where the unshrunk card would have it: outside the drawn button
    EXPECT_EQ(clicks, 0);
    Tap(drawn);
    EXPECT_EQ(clicks, 1);
    Tap(drawn + Vec2{100 * f - 2, 50 * f - 2});  // just inside its drawn corner
    EXPECT_EQ(clicks, 2);
}

TEST_F(ShrinkToFitTest, AnAnimatedScaleMultipliesTheFitAndDisablingGivesItBack) {
    SetScreen(1920, 1080);
    const float f = 1000.0f / 1180.0f;
    card.Size();
    EXPECT_NEAR(card.GetTransform().LocalScale().x, f, 1e-6f);

    // A pop-in animation writes its own scale each frame; the fit applies on top of it.
    for (float pop : {0.2f, 0.6f, 1.1f, 1.0f}) {
        card.GetTransform().SetLocalScale({pop, pop, 1});
        EXPECT_NEAR(card.ScreenRect().height, 1180 * f * pop, 1e-2f) << pop;
    }
    // A rotation changes only the fit, not the animation's scale.
    SetScreen(1080, 1920);
    card.Size();  // a layout step
    EXPECT_EQ(card.GetTransform().LocalScale(), Vec3(1, 1, 1));
    SetScreen(1920, 1080);
    card.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(card.ScreenRect().height, 1180 * f * 0.5f, 1e-2f);

    fit.SetEnabled(false);
    EXPECT_EQ(card.GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_NEAR(card.ScreenRect().height, 590, 1e-2f);
    fit.SetEnabled(true);
    EXPECT_NEAR(card.ScreenRect().height, 590 * f, 1e-2f);
}

}  // namespace
}  // namespace ui_test
