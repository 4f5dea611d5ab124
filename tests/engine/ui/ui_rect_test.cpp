/*
 * Checks the layout arithmetic of UiRect and Canvas: anchors, pivot, offset and size give a
 * rectangle in canvas units, and the canvas's scale factor turns it into screen pixels. Expected
 * values are mostly written in units and converted with Scaled. Later tests go the other way, from
 * a changed Transform or a screen position back to the anchored position, and switch the canvas
 * between its render modes. Tests that don't set a screen first rely on the starting one, 540 x
 * 960, where the scale is 0.5.
 */
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;

// Turns canvas units into pixels; it scales the position as well as the size, since both count
// from the screen's bottom-left corner.
Rect Scaled(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

class LayoutTest : public UiTest {};

// The size is the span between the anchors plus sizeDelta: stretched with margins gives 1080 - 100
// = 980 wide, centred on 540, so it starts at 50. The last row puts its pivot at 540 - 5, 960 + 5;
// that is the bottom-right corner of the box, so x is 535 - 40 = 495.
TEST_F(LayoutTest, AnchorsPivotAndSizeGiveScreenRectsOnEveryScreen) {
    // Canvas units of the 1080 x 1920 reference: both screens have its aspect, so the canvas is
    // 1080 x 1920 units on each and only the scale differs.
    struct Case {
        const char* name;
        Placement placement;
        Rect units;
    };
    const Case cases[] = {
        {"centred", {.sizeDelta = {200, 100}}, {440, 910, 200, 100}},
        {"bottom-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top-right", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 1850, 100, 50}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
         {50, 100, 980, 1720}},
        {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}}, {0, 30, 1080, 120}},
        {"pivot at top-left corner", {.pivot = {0, 1}}, {540, 860, 100, 100}},
        {"offset by pivot and position",
         {.pivot = {1, 0}, .anchoredPosition = {-5, 5}, .sizeDelta = {40, 60}},
         {495, 965, 40, 60}},
    };
    struct Screen {
        int width, height;
        float scale;
    };
    const Screen screens[] = {{540, 960, 0.5f}, {1080, 1920, 1.0f}};

    // The elements are built once and laid out again for the second screen, so this also covers a
    // change of resolution.
    engine::Canvas& canvas = MakeCanvas();
    std::vector<engine::UiRect*> rects;
    for (const Case& c : cases)
        rects.push_back(&MakeElement(canvas.Owner(), c.name, c.placement));

    for (const Screen& screen : screens) {
        SetScreen(screen.width, screen.height);
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), screen.scale);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + " at " + std::to_string(screen.width));
            ExpectRectNear(rects[i]->ScreenRect(), Scaled(cases[i].units, screen.scale));
            // Size is in canvas units and must not change with the scale.
            EXPECT_NEAR(rects[i]->Size().x, cases[i].units.width, 1e-3f);
        }
    }
}

// The panel spans 50 to 1030 across and 100 to 1820 up. The corner's pivot is 10 units in from the
// panel's bottom-right, at 1020, 110, so its left edge is at 920.
TEST_F(LayoutTest, ChildrenLayOutInsideTheirParent) {
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& panel =
        MakeElement(canvas.Owner(), "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
    engine::UiRect& corner =
        MakeElement(panel.Owner(), "Corner", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}});
    ExpectRectNear(corner.ScreenRect(), Scaled({920, 110, 100, 100}, 0.5f));
    // In the parent's space, relative to the parent's pivot (its centre at 540, 960).
    ExpectRectNear(corner.Rect(), {920 - 540, 110 - 960, 100, 100});

    // A wider screen widens the stretched panel; the corner element follows its anchor.
    SetScreen(1080, 1080);  // canvas 1080 x 1080 units at scale 1
    // In units the corner stays where it was, because the panel's bottom-right corner didn't move;
    // the panel itself drops from 1720 to 880 units high.
    ExpectRectNear(corner.ScreenRect(), {920, 110, 100, 100});
    ExpectRectNear(panel.ScreenRect(), {50, 100, 980, 880});
}

// Match 0 takes width / 1080, match 1 takes height / 1920, and values between blend them
// geometrically: the square root of 1 x 0.5625 is 0.75, where a plain average would give 0.78.
TEST_F(LayoutTest, ScaleMatchesWidthOrHeight) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0, 0.5f},      {1080, 1080, 0, 1.0f},
        {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f},  // geometric middle of 1 and 0.5625
        {2160, 1920, 1, 1.0f},
    };
    engine::Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas size is the screen divided by the scale, so on the 1080 x 1080 screen with
        // match 1 it is 1920 units wide.
        EXPECT_NEAR(canvas.CanvasSize().x, c.width / c.scale, 1e-2f);
    }
    // The screen is still 2160 x 1920 with match 1, which would give 1, so a result of 2 shows
    // that this mode ignores both.
    canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
}

// The scale is the shorter screen side over 1080, the shorter side of the reference, whichever way
// the screen is turned. A 2048 x 1536 tablet gets 1536 / 1080, about 1.42, and a canvas of 1440 x
// 1080 units.
TEST_F(LayoutTest, ShortSideScaleKeepsControlsTheSameSizeUprightAndSideways) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        Vec2 canvas;
    };
    const Case cases[] = {
        {"9:16 upright", 1080, 1920, 1.0f, {1080, 1920}},
        {"16:9 sideways", 1920, 1080, 1.0f, {1920, 1080}},
        {"9:19.5 upright", 1080, 2340, 1.0f, {1080, 2340}},
        {"21:9 sideways", 2520, 1080, 1.0f, {2520, 1080}},
        {"3:4 tablet upright", 1536, 2048, 1536.0f / 1080.0f, {1080, 1440}},
        {"4:3 tablet sideways", 2048, 1536, 1536.0f / 1080.0f, {1440, 1080}},
        {"small 16:9 sideways", 960, 540, 0.5f, {1920, 1080}},
    };
    engine::Canvas& canvas = MakeCanvas();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithShortSide;
    engine::UiRect& button = MakeElement(canvas.Owner(), "Button", {.sizeDelta = {200, 150}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas.CanvasSize().x, c.canvas.x, 1e-2f);
        EXPECT_NEAR(canvas.CanvasSize().y, c.canvas.y, 1e-2f);
        // The same pixels upright and sideways: the button keeps its size under the thumb.
        const Rect pixels = button.ScreenRect();
        EXPECT_NEAR(pixels.width, 200 * c.scale, 1e-3f);
        EXPECT_NEAR(pixels.height, 150 * c.scale, 1e-3f);
    }
}

// ScreenRect is the upright box around the drawn element. The bar's pivot is its bottom-left
// corner, so that corner stays at 10, 20 while the size becomes 50 x 100.
TEST_F(LayoutTest, TransformScaleAndRotationActAroundThePivot) {
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& bar = MakeElement(canvas.Owner(), "Bar", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
    bar.GetTransform().SetLocalScale({0.5f, 2, 1});
    ExpectRectNear(bar.ScreenRect(), Scaled({10, 20, 50, 100}, 0.5f));

    engine::UiRect& arrow = MakeElement(canvas.Owner(), "Arrow", {.sizeDelta = {200, 100}});
    // A quarter turn about the centre at 540, 960 swaps width and height: 540 - 50 = 490 and 960 -
    // 100 = 860.
    arrow.GetTransform().SetLocalRotation(engine::Euler(0, 0, 90));
    ExpectRectNear(arrow.ScreenRect(), Scaled({490, 860, 100, 200}, 0.5f));
    // A zero scale (a panel closed by scaling) covers nothing.
    bar.GetTransform().SetLocalScale({0, 0, 0});
    // Tests the pixel of the pivot itself, the one point that a bar shrunk to nothing could still
    // touch.
    EXPECT_FALSE(bar.ContainsScreenPoint(Scaled({10, 20, 0, 0}, 0.5f).Min()));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElementAndKeepsItsAnchor) {
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& rect =
        MakeElement(canvas.Owner(), "Badge", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
    // The Transform holds the pivot relative to the canvas centre.
    EXPECT_EQ(rect.GetTransform().LocalPosition(), engine::Vec3(10 - 540, 20 - 960, 0));

    // A change of the local position is added to the anchored position, so the element keeps its
    // place relative to the anchor on the next screen: 10 + 100 = 110 from the left edge there
    // too.
    rect.GetTransform().SetLocalPosition(rect.GetTransform().LocalPosition() + engine::Vec3(100, 0, 0));
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(110, 20));
    SetScreen(1080, 1080);
    ExpectRectNear(rect.ScreenRect(), {110, 20, 100, 50});

    // A move made from a Transform read after a resize, before the next layout, is still a move.
    SetScreen(540, 960);
    rect.GetTransform().SetLocalPosition(rect.GetTransform().LocalPosition() + engine::Vec3(0, 10, 0));
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(110, 30));
    ExpectRectNear(rect.ScreenRect(), Scaled({110, 30, 100, 50}, 0.5f));
}

// The pixel is converted through the canvas scale and the scale of the container. Pixel 27, 48 is
// 54, 96 in units, which is -486, -864 from the centre, and half of that in the container's own
// space.
TEST_F(LayoutTest, SetScreenPositionPutsThePivotOnThePixel) {
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& container =
        MakeElement(canvas.Owner(), "Container", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    container.GetTransform().SetLocalScale({2, 2, 1});
    engine::UiRect& arrow = MakeElement(container.Owner(), "Arrow", {.sizeDelta = {40, 40}});
    ASSERT_TRUE(arrow.SetScreenPosition({27, 48}));
    std::optional<Vec2> centre = engine::ScreenCenterOf(arrow.Owner());
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 27, 1e-3f);
    EXPECT_NEAR(centre->y, 48, 1e-3f);
    // 40 units x scale 2 of the container x 0.5 pixels per unit.
    EXPECT_NEAR(arrow.ScreenRect().width, 40, 1e-3f);

    arrow.Owner().SetActive(false);
    EXPECT_FALSE(engine::ScreenCenterOf(arrow.Owner()));
}

// One canvas goes through the overlay, camera and world modes in turn, with the same box on it.
TEST_F(LayoutTest, CameraCanvasCoversTheSameScreenAndModesSwitchAtRunTime) {
    engine::SceneObject& cameraObject = world.Scene().CreateObject("Camera");
    auto& camera = cameraObject.Add<engine::Camera>();
    // An off-axis pose, so that a canvas that didn't follow the camera's position and rotation
    // would land elsewhere on the screen.
    cameraObject.GetTransform().SetPose({3, 4, -5}, engine::Euler(10, 20, 0));

    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& rect =
        MakeElement(canvas.Owner(), "Box", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}});
    // The overlay result is the reference for the two mode changes that follow.
    const Rect overlay = rect.ScreenRect();

    canvas.renderMode = engine::CanvasRenderMode::ScreenCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 10;
    // The tolerance is wider because the corners now pass through the camera's projection and back
    // to pixels.
    ExpectRectNear(rect.ScreenRect(), overlay, 0.05f);
    // The canvas has been moved to planeDistance from the camera.
    EXPECT_NEAR(engine::Distance(canvas.GetTransform().Position(), cameraObject.GetTransform().Position()),
                10, 1e-3f);

    canvas.renderMode = engine::CanvasRenderMode::ScreenOverlay;
    ExpectRectNear(rect.ScreenRect(), overlay);

    // A world canvas keeps the pose it has and takes its size from its own rectangle.
    canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
    // The canvas object has a UiRect of its own, though MakeCanvas adds just the Canvas.
    canvas.Owner().Get<engine::UiRect>()->SetSizeDelta({400, 300});
    canvas.GetTransform().SetPose({0, 0, 10}, engine::kIdentity);
    // One unit becomes a hundredth of a world unit, so the 400 x 300 canvas is 4 x 3 in the world.
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    EXPECT_EQ(canvas.CanvasSize(), Vec2(400, 300));
    // With the camera at the origin and unrotated, the canvas at z = 10 lies straight ahead. The
    // expected pixel can then be taken from WorldToScreen, without going through the layout code.
    cameraObject.GetTransform().SetPose({0, 0, 0}, engine::kIdentity);
    std::optional<Vec2> centre = engine::ScreenCenterOf(rect.Owner());
    ASSERT_TRUE(centre);
    // The box's centre is 140, 105 units from the canvas centre: 1.4, 1.05 m at 10 m.
    engine::Vec3 expected = camera.WorldToScreen({1.4f, 1.05f, 10});
    EXPECT_NEAR(centre->x, expected.x, 1e-2f);
    EXPECT_NEAR(centre->y, expected.y, 1e-2f);
}

}  // namespace
}  // namespace ui_test
