/*
 * Writes a small content folder and loads a prefab from it to check that sprite, text and light
 * components take their fields from JSON. The prefab names a sprite file, which in turn names a
 * texture, so the load follows two references relative to the content root. The component types
 * are registered before the prefab is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_file.h"
#include "engine/render/light.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/render/texture_2d.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(WorldDrawingsContentTest, SpritesTextsAndLightsReadTheirFieldsAndEnumNames) {
    TestWorld tw;
    TempDir content;
    for (const char* folder : {"textures", "sprites", "prefabs"})
        std::filesystem::create_directories(content.Path() / folder);
    const std::vector<uint8_t> png = engine::Texture2D(4, 4).EncodeToPng();
    // Binary mode keeps the PNG bytes unaltered on platforms that translate line ends. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // store reads it.
    std::ofstream(content.Path() / "textures/coin.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(content.Path() / "sprites/coin.json")
        << R"({"texture": "textures/coin.png", "pixelsPerUnit": 8})";
    // The type key already picks the component, so the light's own kind is written as lightType
    // and lands in the type field.
    std::ofstream(content.Path() / "prefabs/pickup.json") << R"({
        "name": "Pickup",
        "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/coin.json", "color": "#FF0000", "flipX": true,
             "billboard": true},
            {"type": "TextRenderer3D", "text": "+50", "fontSize": 0.25, "alignment": "LowerRight",
             "color": "#00FF00", "lineSpacing": 1.5, "billboard": true, "richText": false},
            {"type": "Light", "lightType": "Point", "color": "#0000FF", "intensity": 2, "range": 6}
        ]
    })";

    engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
    engine::AssetStore store(content.Path());
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::BuildSceneFile("prefabs/pickup.json", store, roots, errors));
    // A true result alone is not enough: an error collected on the way also fails the test, with
    // its JSON path.
    for (const auto& e : errors)
        ADD_FAILURE() << e.jsonPath << ": " << e.message;
    ASSERT_EQ(roots.size(), 1u);

    auto* sprite = roots[0]->Get<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->sprite);
    EXPECT_FLOAT_EQ(sprite->sprite->PixelsPerUnit(), 8);
    EXPECT_EQ(sprite->color, engine::Color::Red);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_TRUE(sprite->billboard);
    // The prefab names no material, so the renderer has to hold the shared default itself,
    // compared here by address.
    EXPECT_EQ(sprite->SharedMaterial().Get(), engine::SpriteRenderer::DefaultMaterial().get());

    auto* text = roots[0]->Get<engine::TextRenderer3D>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+50");
    EXPECT_FLOAT_EQ(text->fontSize, 0.25f);
    EXPECT_EQ(text->alignment, engine::TextAnchor::LowerRight);
    EXPECT_EQ(text->color, engine::Color::Green);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.5f);
    EXPECT_TRUE(text->billboard);
    EXPECT_FALSE(text->richText);

    auto* light = roots[0]->Get<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, engine::LightType::Point);
    EXPECT_EQ(light->color, engine::Color::Blue);
    EXPECT_FLOAT_EQ(light->intensity, 2);
    EXPECT_FLOAT_EQ(light->range, 6);
}

}  // namespace
}  // namespace sniper::testing
