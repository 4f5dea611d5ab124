/*
 * Checks how UI graphics become something drawable: markup into styled text runs, a partly filled
 * image into a triangle fan, and a tree of canvas elements into an ordered list of draw commands.
 * The text and fill tests work on plain engine objects and need no world. The draw list test
 * builds its canvas through the shared fixture and judges masks, alpha and culling from the
 * finished list alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Color;

TEST(RichTextTest, RunsAndStrippedText) {
    const engine::TextStyle base{.color = Color::White, .size = 40};
    struct Case {
        const char* text;
        const char* plain;
        int runs;
    };
    // A tag is stripped only when it is understood. An unknown tag, a closing tag with nothing
    // open and a colour that does not parse stay as literal text, and the closing tag of the
    // rejected colour stays with it. An unclosed tag lasts to the end, and tags around nothing
    // give no run. In the nested row the runs are "a ", "b ", "c" and " d", hence 4.
    const Case cases[] = {
        {"<b> Level {0}</b>\nKill Them All", " Level {0}\nKill Them All", 2},
        {"<color=#FF0000>Hit!</color>", "Hit!", 1},
        {"a <color=red>b <b>c</b></color> d", "a b c d", 4},
        {"<size=20>small</size> big", "small big", 2},
        {"1 < 2 and <x>tags</x> stay", "1 < 2 and <x>tags</x> stay", 1},
        {"</b>closing first", "</b>closing first", 1},
        {"<b>open to the end", "open to the end", 1},
        {"<color=#nothex>kept</color>", "<color=#nothex>kept</color>", 1},
        {"<b></b>", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::StripRichText(c.text), c.plain);
        EXPECT_EQ(static_cast<int>(engine::ParseRichText(c.text, base).size()), c.runs);
    }

    // The last two of the eight colour digits are alpha: 0x80 is 128, so 128 / 255. The nested
    // bold run must keep that colour, because styles stack rather than replace one another.
    auto runs = engine::ParseRichText("a <color=#00FF0080>b <b>c</b></color> d", base);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].style.color, (Color{0, 1, 0, 128.0f / 255.0f}));
    EXPECT_FALSE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(runs[2].style.color, runs[1].style.color);
    EXPECT_EQ(runs[3].style, base);  // everything closed again
}

TEST(RichTextTest, TextKeepsItsMarkup) {
    engine::Text text;
    text.SetText("<b> Level 1</b>\nGoal");
    text.color = Color::Green;
    EXPECT_EQ(text.text, "<b> Level 1</b>\nGoal");
    EXPECT_EQ(text.PlainText(), " Level 1\nGoal");
    ASSERT_EQ(text.Runs().size(), 2u);
    // Run 1 is the second line, after the bold tag closes. Its colour comes from text.color, which
    // serves as the base style of the runs.
    EXPECT_EQ(text.Runs()[1].style.color, Color::Green);
    text.richText = false;
    EXPECT_EQ(text.PlainText(), text.text);
    // No font was set on this text, so GetFont has to fall back to the default one.
    EXPECT_EQ(text.GetFont().boldFile, engine::Font::Default()->boldFile);
}

// Sums the triangles that share fan[0]. Taking the absolute value of each cross product makes the
// result independent of winding, and overlapping triangles would count twice and show up as too
// large an area. Writing i + 1 < size keeps an empty fan from wrapping the unsigned size, so it
// gives 0.
float FanArea(const std::vector<Vec2>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0];
        Vec2 b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// Tests the point against each triangle of the fan by the sign of three cross products. Mixed
// signs mean the point is outside; a zero counts for neither side, so a point on an edge is
// inside, and either winding works.
bool FanContains(const std::vector<Vec2>& fan, Vec2 p) {
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        auto side = [](Vec2 u, Vec2 v, Vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFillTest, FilledShapes) {
    using engine::FillMethod;
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vec2 inside, outside;
    };
    // Shapes lie in the unit square with y pointing up, so the area equals the fill amount in
    // these rows. Clockwise from the bottom runs towards the left: a quarter covers the lower left
    // quadrant, which holds (0.2, 0.1) but not (0.8, 0.1). The full fill leaves no free point in
    // the square, so its outside point is (2, 2).
    const Case cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
        {"horizontal from right", FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {"vertical from top", FillMethod::Vertical, 1, 0.5f, true, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {"radial 360 quarter clockwise from bottom",
         FillMethod::Radial360,
         0,
         0.25f,
         true,
         0.25f,
         {0.2f, 0.1f},
         {0.8f, 0.1f}},
        {"radial 360 quarter anticlockwise from bottom",
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         0.25f,
         {0.8f, 0.1f},
         {0.2f, 0.1f}},
        {"radial 360 three quarters from top",
         FillMethod::Radial360,
         2,
         0.75f,
         true,
         0.75f,
         {0.9f, 0.9f},
         {0.1f, 0.9f}},
        {"radial 360 full", FillMethod::Radial360, 1, 1.0f, true, 1.0f, {0.99f, 0.01f}, {2, 2}},
        {"radial 90 half from bottom-left",
         FillMethod::Radial90,
         0,
         0.5f,
         true,
         0.5f,
         {0.2f, 0.9f},
         {0.9f, 0.2f}},
        {"radial 180 half from bottom",
         FillMethod::Radial180,
         0,
         0.5f,
         true,
         0.5f,
         {0.1f, 0.5f},
         {0.9f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fan = engine::Image::FillFan(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(FanArea(fan), c.area, 1e-4f);
        EXPECT_TRUE(FanContains(fan, c.inside));
        EXPECT_FALSE(FanContains(fan, c.outside));
    }
    EXPECT_TRUE(engine::Image::FillFan(FillMethod::Radial360, 0, 0, true).empty());

    engine::Image image;
    // The setter clamps what it stores, so 1.5 reads back as 1. A direct write to the field skips
    // that step, which is why FillShape is checked separately.
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount, 1.0f);
    image.fillAmount = -2;  // written directly: drawing still clamps
    image.type = engine::ImageType::Filled;
    EXPECT_TRUE(image.FillShape().empty());
}

// GoogleTest does not allow TEST and TEST_F to share a suite name, so tests that need the fixture
// get a suite of their own.
class DrawListTest : public UiTest {};

TEST_F(DrawListTest, OrderMasksAndCulling) {
    engine::Canvas& canvas = MakeCanvas();
    MakeElement(canvas.Owner(), "Back", {.sizeDelta = {1080, 1920}}).Owner().Add<engine::Image>();
    engine::UiRect& window = MakeElement(canvas.Owner(), "Window", {.sizeDelta = {200, 200}});
    window.Owner().Add<engine::Image>();
    window.Owner().Add<engine::Mask>().showMaskGraphic = false;
    MakeElement(window.Owner(), "Inside", {.sizeDelta = {100, 100}}).Owner().Add<engine::Text>();
    // The window reaches 100 units either side of its centre, while this element spans 450 to 550
    // to the right. Nothing of it shows through the mask, so it must be missing from the list.
    MakeElement(window.Owner(), "Outside", {.anchoredPosition = {500, 0}, .sizeDelta = {100, 100}})
        .Owner()
        .Add<engine::Image>();
    auto& front = MakeElement(canvas.Owner(), "Front", {.sizeDelta = {50, 50}}).Owner().Add<engine::Image>();
    front.color = Color{1, 1, 1, 0.5f};
    canvas.Owner().Add<engine::CanvasGroup>().alpha = 0.5f;

    std::vector<engine::UiDrawCommand> list = engine::BuildUiDrawList(world.World());
    std::vector<std::string> order;
    for (const auto& command : list) {
        const char* kind = command.kind == engine::UiDrawKind::Graphic     ? ""
                           : command.kind == engine::UiDrawKind::BeginMask ? "begin "
                                                                           : "end ";
        // A command without a graphic is written as "?", so it shows up in the order comparison
        // instead of dereferencing null.
        order.push_back(kind + (command.graphic ? command.graphic->Owner().Name() : std::string("?")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "begin Window", "Inside", "end Window", "Front"}));
    EXPECT_EQ(list[2].maskDepth, 1);
    EXPECT_FALSE(list[1].showMaskGraphic);
    // The image's own alpha of 0.5 times the group's 0.5 on the canvas gives 0.25.
    EXPECT_FLOAT_EQ(list[4].color.a, 0.25f);
}

}  // namespace
}  // namespace ui_test
