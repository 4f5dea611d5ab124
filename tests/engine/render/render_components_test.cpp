/*
 * Loads a prefab from JSON and checks that the values written there arrive in the render
 * components. A temporary content folder receives a material, a render texture and a robot that
 * refers to both. The component types are registered, the robot is built through an asset store,
 * and each component is then read back. The order matters: the files must be written before they
 * are loaded, and the types registered before the robot is built.
 */
#include "engine/render/render_components.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(RenderComponentsTest, ContentFilesSetTheDesignerFields) {
    TestWorld tw;
    TempDir content;
    // An ofstream does not create missing folders, so they have to exist before the files are
    // opened.
    std::filesystem::create_directories(content.Path() / "materials");
    std::filesystem::create_directories(content.Path() / "prefabs");
    std::filesystem::create_directories(content.Path() / "render_textures");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(content.Path() / "materials/core.json")
        << R"({"colors": {"_EmissionColor": [1, 0.2, 0, 1]}})";
    std::ofstream(content.Path() / "render_textures/paint.json") << R"({"width": 128, "height": 64})";
    std::ofstream(content.Path() / "prefabs/robot.json") << R"({
        "name": "Robot",
        "components": [
            {"type": "Camera", "fieldOfView": 25, "nearClip": 0.1, "farClip": 500, "depth": 2,
             "clearColor": "#000000", "targetTexture": "render_textures/paint.json", "orthographic": true,
             "orthographicSize": 3},
            {"type": "MeshRenderer", "primitive": "sphere", "materials": ["materials/core.json"],
             "castShadows": false, "sortingOrder": 4},
            {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 30]], "width": 0.3},
            {"type": "SkinnedMeshRenderer", "primitive": "sphere", "bones": [{"ref": "Hip"}, {"ref": "Hip/Knee"}], "rootBone": {"ref": "Hip"}}
        ],
        "children": [{"name": "Hip", "children": [{"name": "Knee"}]}]
    })";

    engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
    engine::AssetStore store(content.Path());
    // These pointers own the built objects; `robot` and the component pointers below are valid
    // only as long as this vector holds them.
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::BuildSceneFile("prefabs/robot.json", store, roots, errors));
    // Each content error is reported with its place in the JSON and does not stop the test, so one
    // run shows them all.
    for (const auto& e : errors)
        ADD_FAILURE() << e.jsonPath << ": " << e.message;
    ASSERT_EQ(roots.size(), 1u);
    engine::SceneObject& robot = *roots[0];

    auto* camera = robot.Get<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 25);
    EXPECT_FLOAT_EQ(camera->nearClip, 0.1f);
    EXPECT_FLOAT_EQ(camera->farClip, 500);
    EXPECT_FLOAT_EQ(camera->depth, 2);
    EXPECT_EQ(camera->clearColor, engine::Color::Black);
    ASSERT_TRUE(camera->targetTexture);
    // The width of 128 comes from paint.json, which shows that the texture was really loaded and
    // that the camera takes its size from it.
    EXPECT_EQ(camera->PixelWidth(), 128);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);

    auto* mesh = robot.Get<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->primitive, "sphere");
    // Has to stop the test on a mismatch, as the next line reads the first element.
    ASSERT_EQ(mesh->sharedMaterials.size(), 1u);
    EXPECT_EQ(mesh->sharedMaterials[0]->GetColor("_EmissionColor"), (engine::Color{1, 0.2f, 0, 1}));
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_EQ(mesh->sortingOrder, 4);

    auto* line = robot.Get<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions, (std::vector<engine::Vec3>{{0, 0, 0}, {0, 0, 30}}));
    EXPECT_FLOAT_EQ(line->width, 0.3f);

    auto* skinned = robot.Get<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->primitive, "sphere");
    ASSERT_EQ(skinned->bones.size(), 2u);
    // The refs name children that the file lists only after the components, yet they must lead to
    // the transforms of this very robot. The order of the bones is kept, so index 1 is the knee.
    EXPECT_EQ(skinned->bones[1].Get(), &robot.Find("Hip/Knee")->GetTransform());
    EXPECT_EQ(skinned->rootBone.Get(), &robot.Find("Hip")->GetTransform());
}

}  // namespace
}  // namespace sniper::testing
