/*
 * Draws sprites, world texts and lights in OpenGL frames and checks the result by reading pixels,
 * or by measuring the mesh that the text baker fills. The Make helpers add objects to the
 * fixture's scene, Frame renders it, and Pixel, Centre and Drawn look at that last picture, so a
 * changed field shows up only after another Frame call. The font test loads its text from files
 * written to a temporary folder instead.
 */
#include <cmath>
#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_file.h"
#include "engine/math/quaternion.h"
#include "engine/render/gl/gl_world_text.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/light.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/render_gl/gl_test_fixture.h"

namespace gl_test {
namespace {

using engine::Light;
using engine::LightType;
using engine::SpriteRenderer;
using engine::TextAnchor;
using engine::TextRenderer3D;

class WorldDrawingsTest : public GlTest {
protected:
    /// A sprite of one colour, one world unit square, its pivot on its left edge.
    SpriteRenderer& MakeSprite(Color color, Vec3 position) {
        // 4 pixels at 4 per unit make one unit, and the pivot (0, 0.5) makes the picture reach
        // from its position one unit to the right and half a unit up and down.
        auto texture = engine::Texture2D::Create(4, 4);
        texture->Fill(color);
        auto& sprite = Scene().CreateObject("Sprite").Add<SpriteRenderer>();
        sprite.sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0, 0.5f}, 4);
        sprite.GetTransform().SetPosition(position);
        return sprite;
    }
    TextRenderer3D& MakeText(const char* text, Vec3 position, float fontSize = 1.0f) {
        auto& renderer = Scene().CreateObject("Text").Add<TextRenderer3D>();
        renderer.text = text;
        renderer.fontSize = fontSize;
        renderer.GetTransform().SetPosition(position);
        return renderer;
    }
    Light& MakeLight(LightType type, Color color, Vec3 position = Vec3(0)) {
        auto& light = Scene().CreateObject("Light").Add<Light>();
        light.type = type;
        light.color = color;
        light.GetTransform().SetPosition(position);
        return light;
    }
    /// Pixels of the last picture that are not the clear colour.
    int Drawn(int x0, int y0, int x1, int y1) const {
        int count = 0;
        // Both upper limits are left out, so a fully covered area counts (x1 - x0) * (y1 - y0)
        // pixels.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += Near(Pixel(x, y), kClear) ? 0 : 1;
        return count;
    }
};

TEST_F(WorldDrawingsTest, RedSpriteShowsOnTheSideOfItsPivotAndFlips) {
    MakeCamera();
    SpriteRenderer& sprite = MakeSprite(Color::Red, {0, 0, 2});
    const int y = kHeight / 2;
    Frame();
    // The pivot stands at the screen centre, so a sample 10 pixels to either side tells which way
    // the picture reaches.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 10, y), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 10, y), kClear));

    sprite.flipX = true;
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 10, y), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 10, y), kClear));

    // Seen from behind it still shows; facing the camera undoes the turn.
    sprite.flipX = false;
    // Half a turn about y swings the picture to the left of its pivot and shows its back, which
    // would vanish if back faces were culled.
    sprite.GetTransform().SetRotation(engine::Euler(0, 180, 0));
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 10, y), Color::Red));
    sprite.billboard = true;
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 10, y), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 10, y), kClear));

    // The tint multiplies in and its alpha blends over what is behind.
    sprite.color = Color{1, 1, 1, 0.5f};
    Frame();
    // Half of the red sprite over half of a blue background gives (0.5, 0, 0.5).
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 10, y), Color{0.5f, 0, 0.5f, 1}));
}

TEST_F(WorldDrawingsTest, WorldTextShowsItsGlyphsAndIsHiddenBehindNearerThings) {
    MakeCamera();
    TextRenderer3D& text = MakeText("+50", {0, 0, 4});
    text.color = Color::White;
    Frame();
    // The 80 by 40 window round the centre is compared with the whole screen below: equal counts
    // mean that no pixel was drawn outside it.
    const int around = Drawn(kWidth / 2 - 40, kHeight / 2 - 20, kWidth / 2 + 40, kHeight / 2 + 20);
    EXPECT_GT(around, 100);
    EXPECT_EQ(Drawn(0, 0, kWidth, kHeight), around);  // centred on its position, nothing elsewhere
    // Counts pixels that show the full text colour, which glyph edges blended with the background
    // do not reach.
    int white = 0;
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x)
            white += Near(Pixel(x, y), Color::White) ? 1 : 0;
    EXPECT_GT(white, 30);

    // Depth-tested: an opaque quad in front hides it.
    MakeShape("quad", {0, 0, 2}, MakeMaterial(Color::Red, "unlit"), Vec3(4));
    Frame();
    // The quad covers the whole window, 3200 pixels, so this count cannot tell whether text shows
    // through; the white count after it can.
    EXPECT_EQ(Drawn(kWidth / 2 - 40, kHeight / 2 - 20, kWidth / 2 + 40, kHeight / 2 + 20), 80 * 40);
    white = 0;
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x)
            white += Near(Pixel(x, y), Color::White) ? 1 : 0;
    EXPECT_EQ(white, 0);
}

TEST_F(WorldDrawingsTest, TextIsLaidOutInWorldUnitsAroundItsAlignmentPoint) {
    engine::GlyphAtlas atlas;
    engine::GlWorldText baker(atlas);
    TextRenderer3D& text = MakeText("+50", Vec3(0));
    engine::Mesh mesh;
    auto bake = [&] {
        // The second argument stays the same throughout, so differences between bakes come from
        // the text, its size and its alignment. The mesh is reused, so a bake has to replace the
        // previous vertices, not add to them.
        EXPECT_TRUE(baker.Bake(text, 100.0f, mesh));
        return mesh.GetBounds();
    };
    const engine::Bounds short_ = bake();
    // Glyphs of an em of one unit: a digit is about half a unit wide and under a unit high.
    EXPECT_GT(short_.Size().x, 1.2f);
    EXPECT_LT(short_.Size().x, 2.4f);
    EXPECT_GT(short_.Size().y, 0.5f);
    EXPECT_LT(short_.Size().y, 1.0f);
    EXPECT_NEAR(short_.center.x, 0.0f, 0.1f);
    EXPECT_NEAR(short_.center.y, 0.0f, 0.2f);

    text.text = "+5000";
    // Two more digits of about half a unit add about one unit; 0.8 leaves room for the real glyph
    // widths.
    EXPECT_GT(bake().Size().x, short_.Size().x + 0.8f);
    text.text = "+50";
    text.fontSize = 0.5f;
    EXPECT_NEAR(bake().Size().x, short_.Size().x * 0.5f, 0.05f);

    text.fontSize = 1.0f;
    text.alignment = TextAnchor::MiddleLeft;
    const engine::Bounds left = bake();
    // A glyph may start a little after the alignment point, so the edge is checked against a small
    // range, not for equality.
    EXPECT_GE(left.Min().x, 0.0f);
    EXPECT_LT(left.Min().x, 0.2f);
    text.alignment = TextAnchor::LowerRight;
    const engine::Bounds right = bake();
    EXPECT_LE(right.Max().x, 0.0f);
    EXPECT_GT(right.Max().x, -0.2f);
    // LowerRight puts the text above its point, while the centred text also reaches below it.
    EXPECT_GT(right.Min().y, short_.Min().y);

    text.text = "";
    EXPECT_FALSE(baker.Bake(text, 100.0f, mesh));
}

TEST_F(WorldDrawingsTest, ContentNamesTheFontOfAWorldText) {
    sniper::testing::TempDir content;
    std::filesystem::create_directories(content.Path() / "fonts");
    std::filesystem::create_directories(content.Path() / "prefabs");
    // The bold face is given as the regular one, so a plain text using this font has to come out
    // in bold glyphs.
    std::ofstream(content.Path() / "fonts/heavy.json")
        << R"({"regular": ")" << engine::Font::Default()->boldFile << R"("})";
    std::ofstream(content.Path() / "prefabs/score.json") << R"({"name": "Score", "components": [
        {"type": "TextRenderer3D", "text": "+5000", "font": "fonts/heavy.json"}]})";
    engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
    engine::RegisterUiComponents(engine::ComponentRegistry::Global());
    engine::AssetStore store(content.Path());
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::BuildSceneFile("prefabs/score.json", store, roots, errors));
    for (const auto& e : errors)
        ADD_FAILURE() << e.jsonPath << ": " << e.message;
    auto* text = roots.at(0)->Get<TextRenderer3D>();
    ASSERT_NE(text, nullptr);
    // The cast checks that the reference in the content resolved to a real font, not just to some
    // asset.
    ASSERT_NE(dynamic_cast<const engine::Font*>(text->font.Get()), nullptr);

    // The bold face's glyphs are wider than the default regular ones.
    engine::GlyphAtlas atlas;
    engine::GlWorldText baker(atlas);
    engine::Mesh heavy, plain;
    ASSERT_TRUE(baker.Bake(*text, 100.0f, heavy));
    // Without a font of its own the text falls back to the default, which gives the width to
    // compare with.
    text->font = nullptr;
    ASSERT_TRUE(baker.Bake(*text, 100.0f, plain));
    EXPECT_GT(heavy.GetBounds().Size().x, plain.GetBounds().Size().x + 0.05f);
}

TEST_F(WorldDrawingsTest, RedSunTintsALitCubeAndPointLightsAddWithinTheirRange) {
    MakeCamera();
    MakeShape("cube", {0, 0, 3}, MakeMaterial(Color::White));
    Frame();
    const Color unlit = Centre();
    // Repeats the red channel in all three to check for grey. Later steps compare with this colour
    // to see what a lamp adds.
    ASSERT_TRUE(Near(Color{unlit.r, unlit.r, unlit.r, 1}, unlit, 0.05f));  // the default sun is grey

    // Shining along +z, straight onto the face the camera sees.
    Light& sun = MakeLight(LightType::Directional, Color::Red);
    Frame();
    const Color red = Centre();
    // The scene's own light replaces the default sun and is not added to it, so green and blue
    // drop to the ambient part.
    EXPECT_GT(red.r, 0.95f);
    EXPECT_TRUE(Near(Color{0, red.g, red.b, 1}, Color{0, 0.43f, 0.46f, 1}));  // ambient only

    // A dimmer directional light does not take over.
    Light& dim = MakeLight(LightType::Directional, Color::Blue);
    dim.intensity = 0.5f;
    Frame();
    // Were the two lights summed, blue would rise here, so just one directional light counts at a
    // time.
    EXPECT_TRUE(Near(Centre(), red));

    // Without directional lights the default sun is back; a blue point light just in front of
    // the face adds blue, and out of range it adds nothing.
    sun.SetEnabled(false);
    dim.SetEnabled(false);
    // The lamp stands at z = 1 and the cube's centre at z = 3, so a range of 3 reaches the near
    // face, while the later 0.5 ends at z = 1.5, short of it.
    Light& lamp = MakeLight(LightType::Point, Color::Blue, {0, 0, 1});
    lamp.range = 3;
    lamp.intensity = 2;
    Frame();
    const Color lit = Centre();
    EXPECT_GT(lit.b, unlit.b + 0.3f);
    // Blue is blanked on both sides so that the comparison covers red and green, which a blue lamp
    // leaves as they were.
    EXPECT_TRUE(Near(Color{lit.r, lit.g, 0, 1}, Color{unlit.r, unlit.g, 0, 1}));
    lamp.range = 0.5f;
    Frame();
    EXPECT_TRUE(Near(Centre(), unlit, 0.01f));
}

}  // namespace
}  // namespace gl_test
