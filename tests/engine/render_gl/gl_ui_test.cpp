/*
 * Checks images, text, masks and UI shaders by drawing them on a canvas and looking at the pixels.
 * GlUiTest adds a white camera and an overlay canvas to the base fixture, so whatever is not white
 * counts as ink. Where the expected colour is known a test probes single pixels, while text is
 * mostly judged by how many marked pixels fall inside and outside its rectangle. The last test
 * uses the base fixture, since its canvas belongs to a camera and shares depth with meshes.
 */
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/render_gl/gl_test_fixture.h"

namespace gl_test {
namespace {

using engine::FillMethod;
using engine::Image;
using engine::ImageType;
using engine::Text;

/// Pixels of the picture inside (or outside) a box that differ from the background.
struct Ink {
    int inside = 0;
    int outside = 0;
};

class GlUiTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The skip in GlTest::SetUp() returns only from that call; going on would reach for the
        // scene through a null world.
        if (IsSkipped()) return;
        MakeCamera("Camera", Color::White);
        canvas_ = &MakeCanvas();
    }

    engine::SceneObject& Canvas() { return *canvas_; }

    Image& MakeImage(engine::SceneObject& parent, const char* name, Vec2 size, Color color,
                     Vec2 offset = {0, 0}) {
        auto& image = MakeElement(parent, name, size, offset).Add<Image>();
        image.color = color;
        return image;
    }

    Text& MakeText(const char* content, Vec2 size, int fontSize) {
        auto& text = MakeElement(Canvas(), "Label", size).Add<Text>();
        text.text = content;
        text.fontSize = fontSize;
        text.color = Color::Black;
        text.alignment = engine::TextAnchor::MiddleCenter;
        return text;
    }

    /// Counts pixels that are not the white background, inside and outside the centred box.
    Ink CountInk(Vec2 box, bool (*is)(const Color&) = nullptr) const {
        Ink ink;
        // The box is centred on the screen: 100 by 40 gives left = 10 and bottom = 60.
        const float left = (kWidth - box.x) / 2, bottom = (kHeight - box.y) / 2;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Color c = Pixel(x, y);
                // A caller's own test replaces the check for white. It is a plain function
                // pointer, so a lambda passed here cannot capture anything.
                const bool marked = is ? is(c) : !Near(c, Color::White, 0.1f);
                if (!marked) continue;
                // One pixel of margin on each side keeps smoothed edges from counting as outside.
                // For a 100 by 40 box, inside means x 9 to 111 and y 59 to 101.
                const bool in =
                    x >= left - 1 && x <= left + box.x + 1 && y >= bottom - 1 && y <= bottom + box.y + 1;
                (in ? ink.inside : ink.outside)++;
            }
        }
        return ink;
    }

private:
    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(GlUiTest, FilledImageCoversItsFillAmount) {
    struct Case {
        FillMethod method;
        int origin;
        Vec2 shown;   // offset from the centre of a pixel that the fill covers
        Vec2 hidden;  // ... and one it leaves out
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {-20, 0}, {20, 0}},
        {FillMethod::Horizontal, 1, {20, 0}, {-20, 0}},
        {FillMethod::Vertical, 0, {0, -20}, {0, 20}},
        {FillMethod::Vertical, 1, {0, 20}, {0, -20}},
    };
    // The bar spans x 20 to 100 and y 40 to 120, so probes 20 pixels off the centre sit in the
    // middle of each half. With Horizontal and origin 0 the left half is filled: x = 40 is red and
    // x = 80 stays white.
    Image& image = MakeImage(Canvas(), "Bar", {80, 80}, Color::Red);
    image.type = ImageType::Filled;
    image.SetFillAmount(0.5f);
    for (const Case& c : cases) {
        // Method times ten plus origin names the failing case in the message.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        Frame();
        EXPECT_TRUE(Near(Pixel(kWidth / 2 + c.shown.x, kHeight / 2 + c.shown.y), Color::Red));
        EXPECT_TRUE(Near(Pixel(kWidth / 2 + c.hidden.x, kHeight / 2 + c.hidden.y), Color::White));
    }

    // At zero not even a one-pixel sliver may remain.
    image.SetFillAmount(0.0f);
    Frame();
    EXPECT_EQ(CountInk({80, 80}).inside, 0);
}

TEST_F(GlUiTest, SpriteIsTintedByTheImageColour) {
    auto texture = engine::Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, Color{1, 1, 0, 1});
    Image& image = MakeImage(Canvas(), "Icon", {40, 40}, Color{1, 0.5f, 1, 1});
    image.sprite = engine::Sprite::Create(texture, {0, 0, 1, 1});
    Frame();
    // The tint multiplies each channel: (1, 1, 0) * (1, 0.5, 1) = (1, 0.5, 0).
    EXPECT_TRUE(Near(Centre(), Color{1, 0.5f, 0, 1}));
}

TEST_F(GlUiTest, TextDrawsInkOnlyInsideItsRect) {
    Text& text = MakeText("Hello", {100, 40}, 24);
    Frame();
    // Also the baseline for the bold text below, whose thicker strokes must mark more pixels.
    const Ink regular = CountInk({100, 40});
    EXPECT_GT(regular.inside, 40);
    EXPECT_EQ(regular.outside, 0);

    text.text = "<b>Hello</b>";
    Frame();
    EXPECT_GT(CountInk({100, 40}).inside, regular.inside);

    text.text = "He<color=#00FF00>llo</color>";
    Frame();
    // Smoothed black letters give greys with equal channels, which cannot have green above 0.5 and
    // red below 0.3 at once, so only the letters coloured by the tag are counted.
    const Ink green =
        CountInk({100, 40}, [](const Color& c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; });
    EXPECT_GT(green.inside, 10);
}

TEST_F(GlUiTest, TextAlignmentMovesTheInk) {
    struct Case {
        engine::TextAnchor anchor;
        bool left;  // ink in the left third of the rect, not the right third
    };
    const Case cases[] = {{engine::TextAnchor::MiddleLeft, true}, {engine::TextAnchor::MiddleRight, false}};
    Text& text = MakeText("ab", {110, 40}, 20);
    for (const Case& c : cases) {
        text.alignment = c.anchor;
        Frame();
        int leftInk = 0, rightInk = 0;
        // The rect covers x 5 to 114, and the strips compared are x 5 to 39 and x 80 to 114. The
        // text is short enough to leave the far strip empty when it is pushed to one side.
        for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
            for (int x = 5; x < 40; ++x)
                leftInk += !Near(Pixel(x, y), Color::White, 0.1f);
            for (int x = kWidth - 40; x < kWidth - 5; ++x)
                rightInk += !Near(Pixel(x, y), Color::White, 0.1f);
        }
        EXPECT_EQ(leftInk > 0, c.left);
        EXPECT_EQ(rightInk > 0, !c.left);
    }
}

TEST_F(GlUiTest, BestFitKeepsLongTextInsideItsRect) {
    Text& text = MakeText("a rather long line of words that wraps", {100, 50}, 40);
    // The upper bound equals the label's own size of 40, so the fit has to shrink the text; the
    // second half of the test shows that it would overflow otherwise.
    text.bestFit = true;
    text.bestFitMinSize = 4;
    text.bestFitMaxSize = 40;
    Frame();
    const Ink fitted = CountInk({100, 50});
    EXPECT_GT(fitted.inside, 40);
    EXPECT_EQ(fitted.outside, 0);

    // Without best fit the same text at 40 runs out of the rectangle.
    text.bestFit = false;
    Frame();
    EXPECT_GT(CountInk({100, 50}).outside, 0);
}

TEST_F(GlUiTest, MaskClipsItsChildren) {
    Image& shape = MakeImage(Canvas(), "Mask", {40, 40}, Color::Blue);
    auto& mask = shape.Owner().Add<engine::Mask>();
    // The mask spans x 40 to 80 and y 60 to 100, its child x 10 to 110 and y 30 to 130. The probes
    // at (90, 80) and (60, 50) lie in the child but outside the mask, so white there means it was
    // clipped.
    mask.showMaskGraphic = false;
    MakeImage(shape.Owner(), "Child", {100, 100}, Color::Red);
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 30, kHeight / 2), Color::White));
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2 - 30), Color::White));

    // A sibling drawn after the mask is not clipped by it.
    MakeImage(Canvas(), "After", {100, 10}, Color::Green, {0, -30});
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 45, kHeight / 2 - 30), Color::Green));

    mask.showMaskGraphic = true;
    // Covers x 70 to 80 and y 90 to 100, the mask's upper right corner. It is added after the red
    // child and so is drawn over it.
    MakeImage(shape.Owner(), "Small", {10, 10}, Color::Black, {15, 15});
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 15, kHeight / 2 + 15), Color::Black));
}

TEST_F(GlUiTest, StencilCompNotEqualDrawsOutsideTheMaskShape) {
    Image& shape = MakeImage(Canvas(), "Hole", {40, 40}, Color::Blue);
    shape.Owner().Add<engine::Mask>().showMaskGraphic = false;
    Image& cutout = MakeImage(shape.Owner(), "Cutout", {100, 100}, Color::Red);
    auto material = std::make_shared<engine::Material>("ui");
    // With the not-equal comparison the child passes only where the mask left no mark. It is drawn
    // around the hole, so (90, 80) is red, and the centre stays white because the mask's own blue
    // is hidden.
    material->SetFloat("_StencilComp", 6);
    cutout.material = material;
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::White));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 30, kHeight / 2), Color::Red));
}

TEST_F(GlUiTest, OverrideWhiteBlendsTheImageTowardsWhite) {
    Image& image = MakeImage(Canvas(), "Flash", {40, 40}, Color::Red);
    auto material = std::make_shared<engine::Material>("ui");
    image.material = material;
    const std::pair<float, Color> cases[] = {
        {0.0f, Color::Red}, {0.5f, Color{1, 0.5f, 0.5f, 1}}, {1.0f, Color::White}};
    for (const auto& [white, expected] : cases) {
        SCOPED_TRACE(white);
        // The image holds this same material object, so the new value counts from the next frame.
        // Red moves evenly towards white: 0.5 lifts green and blue from 0 to 0.5.
        material->SetFloat("_OverrideWhite", white);
        Frame();
        EXPECT_TRUE(Near(Centre(), expected));
    }
}

TEST_F(GlUiTest, CornerColoursPaintAGradient) {
    Image& background = MakeImage(Canvas(), "Background", {kWidth, kHeight}, Color::White);
    auto material = std::make_shared<engine::Material>("ui_gradient");
    material->SetColor("_TopLeftColor", Color::Red);
    material->SetColor("_TopRightColor", Color::Red);
    material->SetColor("_BottomLeftColor", Color::Blue);
    material->SetColor("_BottomRightColor", Color::Green);
    background.material = material;
    Frame();
    // Both top corners are red, so the whole top edge is red whatever the x.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 1), Color::Red, 0.05f));
    EXPECT_TRUE(Near(Pixel(0, 0), Color::Blue, 0.05f));
    EXPECT_TRUE(Near(Pixel(kWidth - 1, 0), Color::Green, 0.05f));
    // Halfway down the left edge the red above and the blue below mix evenly to (0.5, 0, 0.5).
    EXPECT_TRUE(Near(Pixel(0, kHeight / 2), Color{0.5f, 0, 0.5f, 1}, 0.05f));
}

TEST_F(GlTest, CameraCanvasLiesBehindNearerMeshes) {
    engine::Camera& camera = MakeCamera();
    engine::SceneObject& canvasObject = MakeCanvas(engine::CanvasRenderMode::ScreenCamera);
    auto& canvas = *canvasObject.Get<engine::Canvas>();
    canvas.worldCamera = &camera;
    // At 50 the canvas lies behind the cube at 3 and within the camera's clip range of 0.1 to 200,
    // so it is visible but loses to the cube on depth.
    canvas.planeDistance = 50;
    canvasObject.Add<engine::UiRect>();
    engine::UiRect* background = MakeElement(canvasObject, "Background", {0, 0}).Get<engine::UiRect>();
    // Anchors on the parent's opposite corners with a zero size delta stretch the image over the
    // whole canvas, which is why both probed screen corners are red.
    background->SetAnchors({0, 0}, {1, 1});
    background->SetSizeDelta({0, 0});
    background->Owner().Add<Image>().color = Color::Red;
    MakeShape("cube", {0, 0, 3}, MakeMaterial(Color::Green, "unlit"));
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), Color::Red));
}

}  // namespace
}  // namespace gl_test
