/*
 * Exercises materials from three sides: properties set in code, JSON read by LoadMaterial, and
 * files loaded through an AssetStore together with their textures. The JSON tests share a pattern:
 * a bad value adds an entry with file, path and message to the error list, the property keeps its
 * fallback, and loading goes on. A null material comes back when the JSON root is not an object.
 * The error list is passed in by the caller and gathers entries over several loads, so tests that
 * count errors start with a fresh or cleared one.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "engine/data/asset_store.h"
#include "engine/render/render_assets.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Color;
using engine::ContentErrors;
using engine::Json;
using engine::Material;

TEST(MaterialTest, CopiesAreIndependentAndEveryChangeBumpsTheVersion) {
    Material original;
    original.SetColor("_EmissionColor", Color::Red);
    auto copy = original.Clone();
    uint64_t before = copy->Version();
    copy->SetColor("_EmissionColor", Color::Blue);
    copy->SetMainTextureOffset({0.2f, 0.2f});
    EXPECT_GT(copy->Version(), before);
    EXPECT_EQ(original.GetColor("_EmissionColor"), Color::Red);
    EXPECT_EQ(original.MainTextureOffset(), engine::Vec2(0, 0));

    // The emission colour set earlier does not count here: color() reads _BaseColor alone and
    // gives white while that is absent.
    EXPECT_EQ(original.color(), Color::White);  // no _BaseColor yet
    original.SetColor(Color::Green);
    EXPECT_EQ(original.GetColor("_BaseColor"), Color::Green);
    EXPECT_FALSE(original.HasColor("_TopLeftColor"));
    // A missing property asked for by name gives Clear, unlike the white that color() falls back
    // to, so HasColor is the way to tell a missing colour from a stored one.
    EXPECT_EQ(original.GetColor("_TopLeftColor"), Color::Clear);
}

TEST(MaterialTest, LoadsJsonAndReportsBadValuesWithoutStopping) {
    TestWorld tw;
    // Good and bad entries are mixed inside the same tables, so the test shows that a bad one does
    // not take its neighbours with it. The key "colour" is a name the loader does not know.
    Json json = Json::parse(R"({
        "shader": "ui_gradient",
        "colors": {"_TopLeftColor": [1, 0, 0], "_EmissionColor": "#FF2000", "_BaseColor": [0.5, 0.5, 0.5, 0.25],
                   "_TopRightColor": "sky", "_BottomLeftColor": [1, "x", 0]},
        "floats": {"_Intensity": 0.4, "_Bad": "high"},
        "mainTextureOffset": [0.5, 0.25],
        "renderQueue": 3000,
        "colour": {}
    })");
    ContentErrors errors;
    auto material = engine::LoadMaterial(json, "materials/bg.json", errors);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Shader(), "ui_gradient");
    // Three components are enough; alpha is filled in as 1. The six-digit hex form below gets
    // alpha FF in the same way.
    EXPECT_EQ(material->GetColor("_TopLeftColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->GetColor("_EmissionColor").ToHex(), "FF2000FF");
    EXPECT_EQ(material->color(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(material->GetFloat("_Intensity"), 0.4f);
    EXPECT_EQ(material->MainTextureOffset(), engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(material->RenderQueue(), 3000);
    // A value that cannot be read leaves the property absent instead of storing a default, so the
    // usual fallbacks still apply. One bad component, the "x" in _BottomLeftColor, rejects the
    // whole colour.
    EXPECT_FALSE(material->HasColor("_TopRightColor"));
    EXPECT_FALSE(material->HasColor("_BottomLeftColor"));
    EXPECT_FALSE(material->HasFloat("_Bad"));

    std::vector<std::string> paths;
    for (const auto& e : errors) {
        EXPECT_EQ(e.file, "materials/bg.json");
        paths.push_back(e.jsonPath);
    }
    // The material's own fields first, then its tables of named properties.
    EXPECT_EQ(paths, (std::vector<std::string>{"/colour", "/colors/_TopRightColor",
                                               "/colors/_BottomLeftColor", "/floats/_Bad"}));
    EXPECT_TRUE(tw.Log().Contains("_TopRightColor", engine::LogLevel::Error));

    errors.clear();
    // With an array at the root there are no fields to read, so this is one error and no material,
    // not a default one.
    EXPECT_EQ(engine::LoadMaterial(Json::array({1, 2}), "materials/list.json", errors), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(MaterialTest, OnlyShadersTheRenderersKnowAreAccepted) {
    TestWorld tw;
    for (std::string_view name : Material::kShaders) {
        ContentErrors errors;
        auto material = engine::LoadMaterial(Json{{"shader", name}}, "materials/m.json", errors);
        EXPECT_TRUE(errors.empty()) << name;
        EXPECT_EQ(material->Shader(), name);
    }
    // The first member is a Json, so the table can hold a number next to the strings. Messages are
    // compared whole, including the order of the shader names, so a change to the accepted names
    // has to be matched here.
    const std::pair<Json, std::string> bad[] = {
        {"toon",
         "unknown shader (expected lit, unlit, unlit_add, particle, particle_add, ui, ui_gradient), "
         "got \"toon\""},
        {"",
         "unknown shader (expected lit, unlit, unlit_add, particle, particle_add, ui, ui_gradient), got "
         "\"\""},
        {3, "expected a string, got 3"},
    };
    for (const auto& [shader, message] : bad) {
        ContentErrors errors;
        auto material = engine::LoadMaterial(Json{{"shader", shader}}, "materials/m.json", errors);
        ASSERT_EQ(errors.size(), 1u) << shader;
        EXPECT_EQ(errors[0].jsonPath, "/shader");
        EXPECT_EQ(errors[0].message, message);
        // A refused shader still yields a usable material, which falls back to "lit".
        EXPECT_EQ(material->Shader(), "lit");
    }
}

TEST(MaterialTest, BlendingIsTheShadersUnlessTheFileNamesOne) {
    TestWorld tw;
    using engine::MaterialBlend;
    // Covers three sources of the blend mode: the shader's own, a name in the file, and a number
    // in the file. "blend" is written before "shader" in one row to show that key order does not
    // matter. A refused value falls back to the shader's mode, so "glow" on unlit_add stays
    // Additive, and 7 with no shader named gives Opaque.
    const std::tuple<Json, MaterialBlend, std::string> cases[] = {
        {Json{{"shader", "lit"}}, MaterialBlend::Opaque, ""},
        {Json{{"shader", "unlit_add"}}, MaterialBlend::Additive, ""},
        {Json{{"shader", "particle"}}, MaterialBlend::Alpha, ""},
        {Json{{"shader", "particle_add"}}, MaterialBlend::Additive, ""},
        {Json{{"blend", "additive"}, {"shader", "lit"}}, MaterialBlend::Additive, ""},
        {Json{{"shader", "particle_add"}, {"blend", "opaque"}}, MaterialBlend::Opaque, ""},
        {Json{{"shader", "unlit"}, {"blend", 2}}, MaterialBlend::Alpha, ""},
        {Json{{"shader", "unlit_add"}, {"blend", "glow"}}, MaterialBlend::Additive,
         R"(expected "default", "opaque", "alpha" or "additive", got "glow")"},
        {Json{{"blend", 7}}, MaterialBlend::Opaque,
         R"(expected "default", "opaque", "alpha" or "additive", got 7)"},
    };
    for (const auto& [json, blend, message] : cases) {
        ContentErrors errors;
        auto material = engine::LoadMaterial(json, "materials/m.json", errors);
        EXPECT_EQ(material->Blend(), blend) << json.dump();
        if (message.empty()) {
            EXPECT_TRUE(errors.empty()) << json.dump();
        } else {
            ASSERT_EQ(errors.size(), 1u) << json.dump();
            EXPECT_EQ(errors[0].jsonPath, "/blend");
            EXPECT_EQ(errors[0].message, message);
        }
    }
    // Set in code, the blending follows the shader until it is set.
    Material glow("particle_add");
    EXPECT_EQ(glow.Blend(), MaterialBlend::Additive);
    glow.SetBlend(MaterialBlend::Alpha);
    // On its own "lit" would give Opaque, so the Alpha below shows that a blend set in code
    // survives a later change of shader.
    glow.SetShader("lit");
    EXPECT_EQ(glow.Blend(), MaterialBlend::Alpha);
}

TEST(MaterialTest, AssetStoreLoadsMaterialsWithTheirTextures) {
    TestWorld tw;
    TempDir content;
    std::filesystem::create_directories(content.Path() / "materials");
    std::filesystem::create_directories(content.Path() / "textures");
    engine::Texture2D image(2, 2);
    // One pixel off the diagonal is coloured, so a texture that arrived with its axes swapped
    // would fail the check on (1, 0).
    image.SetPixel(1, 0, Color::Red);
    std::vector<uint8_t> png = image.EncodeToPng();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the store reads it. Binary mode keeps the PNG bytes from being changed by newline
    // translation.
    std::ofstream(content.Path() / "textures/laser.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(content.Path() / "materials/laser.json")
        << R"({"shader": "unlit", "textures": {"_MainTex": "textures/laser.png", "_Mask": "textures/none.png"}})";
    std::ofstream(content.Path() / "materials/glow.json")
        << R"({"textures": {"_MainTex": "textures/none.png"}})";
    std::filesystem::create_directories(content.Path() / "sprites");
    std::ofstream(content.Path() / "sprites/icon.json") << R"({"texture": "textures/none.png"})";

    engine::RegisterRenderAssets();
    engine::AssetStore store(content.Path());
    ContentErrors errors;
    engine::AssetRef<Material> material = store.Load<Material>("materials/laser.json", errors);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->AssetPath(), "materials/laser.json");
    ASSERT_TRUE(material->MainTexture());
    EXPECT_EQ(material->MainTexture()->GetPixel(1, 0), Color::Red);
    // The property exists although its texture does not, so code that finds HasTexture true must
    // still test the reference it gets.
    EXPECT_TRUE(material->HasTexture("_Mask"));
    EXPECT_FALSE(material->GetTexture("_Mask"));  // missing file: reported, property left empty

    // The missing file is reported once, and every place that names it each time.
    EXPECT_TRUE(store.Load<Material>("materials/glow.json", errors));
    // A material can do without a texture and still loads, but a sprite whose texture is missing
    // does not load at all.
    EXPECT_FALSE(store.Load<engine::Sprite>("sprites/icon.json", errors));
    std::vector<std::tuple<std::string, std::string, std::string>> found;
    for (const auto& e : errors)
        found.emplace_back(e.file, e.jsonPath, e.message);
    // The list was not cleared between the loads, so it shows the full order. The file's own error
    // has an empty path and comes first, because the texture is tried while the laser material is
    // still being read. The later loads add just their own line.
    EXPECT_EQ(found, (std::vector<std::tuple<std::string, std::string, std::string>>{
                         {"textures/none.png", "", "file not found"},
                         {"materials/laser.json", "/textures/_Mask", R"(cannot load "textures/none.png")"},
                         {"materials/glow.json", "/textures/_MainTex", R"(cannot load "textures/none.png")"},
                         {"sprites/icon.json", "/texture", R"(cannot load "textures/none.png")"},
                     }));
}

}  // namespace
}  // namespace sniper::testing
