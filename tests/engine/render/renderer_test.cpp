/*
 * Covers the behaviour of the renderer components: private material copies, bounds, skinning and
 * camera-facing lines. Materials start out shared and are replaced in their slots by copies when a
 * renderer asks for its own. The skinning and line tests bake into a plain Mesh and check its
 * vertices, so nothing has to be drawn. The steps within a test build on each other, such as bind
 * poses taken at rest before a bone is turned.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::AssetRef;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Vec3;
using engine::test::VecNear;

class RendererTest : public ::testing::Test {
protected:
    template <class T>
    T& Make(const char* name) {
        return tw.Scene().CreateObject(name).Add<T>();
    }
    TestWorld tw;
};

TEST_F(RendererTest, EachRendererGlowsOnItsOwnCopyMadeOnce) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_EmissionColor", Color::Red);
    auto& robotA = Make<MeshRenderer>("Robot A");
    auto& robotB = Make<MeshRenderer>("Robot B");
    // Both slots hold the same material, which shows that copies are made per slot and not per
    // distinct material.
    robotA.sharedMaterials = {AssetRef<Material>(shared), AssetRef<Material>(shared)};
    robotB.sharedMaterials = {AssetRef<Material>(shared)};

    // This first request replaces the shared materials in the slots with copies. The raw pointer
    // stays good while the slot keeps its copy.
    Material* glowA = robotA.GetMaterials()[1].get();
    glowA->SetColor("_EmissionColor", Color::Blue);
    EXPECT_EQ(robotA.GetMaterials()[1].get(), glowA);   // kept, not copied again
    EXPECT_EQ(robotA.sharedMaterials[1].Get(), glowA);  // and it is what gets drawn
    EXPECT_NE(robotA.GetMaterial(), glowA);             // every slot has its own copy
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::Red);
    EXPECT_EQ(robotB.GetMaterial()->GetColor("_EmissionColor"), Color::Red);
    // The check above has already made B's copy, so the order in which these two arguments are
    // evaluated does not matter.
    EXPECT_EQ(robotB.SharedMaterial().Get(), robotB.GetMaterial());

    // A new shared material in a slot is copied afresh on the next request.
    auto other = std::make_shared<Material>();
    robotA.sharedMaterials[1] = AssetRef<Material>(other);
    Material* second = robotA.GetMaterials()[1].get();
    EXPECT_NE(second, other.get());
    EXPECT_NE(second, glowA);
}

TEST_F(RendererTest, BoundsFollowTheTransformAndThePrimitive) {
    auto& renderer = Make<MeshRenderer>("Box");
    renderer.primitive = "cube";
    renderer.GetTransform().SetPosition({1, 2, 3});
    renderer.GetTransform().SetEulerAngles({0, 45, 0});
    renderer.GetTransform().SetLocalScale({2, 1, 2});
    engine::Bounds bounds = renderer.GetBounds();
    EXPECT_TRUE(VecNear(bounds.center, {1, 2, 3}));
    // The scaled half sizes are 1, 0.5 and 1. Turned by 45 degrees, the box reaches cos 45 + sin
    // 45 = √2 along X and Z, while Y is untouched by a turn about it.
    EXPECT_TRUE(VecNear(bounds.extents, {std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)}, 1e-5f));

    // Renderers with the same primitive draw one shared mesh of the world.
    auto& other = Make<MeshRenderer>("Box 2");
    other.primitive = "Cube";
    // "Cube" and "cube" name the same primitive, and the pointers are equal because the mesh is
    // not built per renderer.
    EXPECT_EQ(other.DrawnMesh(), renderer.DrawnMesh());
    other.primitive = "dodecahedron";
    // Changing the name after a mesh has been handed out takes effect on the next request. An
    // unknown name gives null and an error in the log, so callers have to handle a null mesh.
    EXPECT_EQ(other.DrawnMesh(), nullptr);
    EXPECT_TRUE(tw.Log().Contains("dodecahedron", engine::LogLevel::Error));
}

TEST_F(RendererTest, SkinnedVerticesFollowTheirBones) {
    auto& renderer = Make<engine::SkinnedMeshRenderer>("Arm");
    engine::SceneObject& upper = tw.Scene().CreateObject("Upper", &renderer.Owner());
    // Lower hangs from Upper, which hangs from the renderer, so the renderer's later move carries
    // the bones along.
    engine::SceneObject& lower = tw.Scene().CreateObject("Lower", &upper);
    lower.GetTransform().SetLocalPosition({0, 1, 0});
    renderer.GetTransform().SetPosition({5, 0, 0});  // the bake is in the renderer's own space

    auto mesh = std::make_shared<engine::Mesh>();
    // One vertex for each situation: half way up the upper bone, half a unit past the joint, on
    // the joint itself, and one tied to a bone index that is out of range.
    mesh->vertices = {{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 1.0f, 0}, {1, 0, 0}};
    mesh->normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh->indices = {0, 1, 2};
    mesh->boneWeights.resize(4);
    // The first group holds the bone indices and the second their weights. Unused places have
    // weight 0, so their index does not matter.
    mesh->boneWeights[0] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    mesh->boneWeights[1] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    mesh->boneWeights[2] = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
    mesh->boneWeights[3] = {{2, 0, 0, 0}, {1, 0, 0, 0}};  // a bone the renderer does not have
    renderer.bones = {upper.GetTransform(), lower.GetTransform()};
    // Bind poses record where the bones stand now, so this has to happen before a bone is turned.
    // Taken later, the bent arm would count as the rest pose and would not deform.
    mesh->bindPoses = renderer.ComputeBindPoses();
    renderer.mesh = AssetRef<engine::Mesh>(mesh);

    engine::Mesh baked;
    // With the bones still at rest the bake must give back the original vertices. The renderer's
    // offset of 5 must not appear in them.
    renderer.BakeMesh(baked);
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        EXPECT_TRUE(VecNear(baked.vertices[i], mesh->vertices[i]));

    // Bend the elbow 90 degrees about Z: the lower vertex swings, the upper stays.
    lower.GetTransform().SetLocalRotation(engine::Euler(0, 0, 90));
    renderer.BakeMesh(baked);
    // The joint sits at (0, 1, 0), so the vertex at height 1.5 is 0.5 away from it. That offset is
    // rotated and the joint's position is added back.
    Vec3 swung = engine::Rotate(engine::Euler(0, 0, 90), Vec3(0, 0.5f, 0)) + Vec3(0, 1, 0);
    EXPECT_TRUE(VecNear(baked.vertices[0], {0, 0.5f, 0}));
    EXPECT_TRUE(VecNear(baked.vertices[1], swung));
    // A normal is a direction, so it takes the bone's rotation but not the shift to the joint.
    EXPECT_TRUE(VecNear(baked.normals[1], engine::Rotate(engine::Euler(0, 0, 90), Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(baked.vertices[2], {0, 1, 0}));  // on the joint either way
    EXPECT_TRUE(VecNear(baked.vertices[3], {1, 0, 0}));  // unknown bone: stays put

    engine::DestroyNow(lower);  // a destroyed bone no longer moves its vertices
    renderer.BakeMesh(baked);
    // The bone's slot is still in the list, but its vertex returns to the unskinned position, as
    // with an index out of range.
    EXPECT_TRUE(VecNear(baked.vertices[1], {0, 1.5f, 0}));
}

TEST_F(RendererTest, LineStripFacesTheViewer) {
    auto& line = Make<engine::LineRenderer>("Beam");
    line.positions = {{0, 0, 0}, {0, 0, 10}};
    // Index 2 is one past the end, so this call also grows the list to three points.
    line.SetPosition(2, {0, 5, 10});
    line.width = 0.5f;
    const Vec3 viewers[] = {{0, 10, 5}, {-10, 0, 5}, {3, -4, 20}};
    for (const Vec3& viewer : viewers) {
        engine::Mesh strip;
        line.BakeMesh(strip, viewer);
        // Three points make two segments, and each is a quad of two triangles.
        ASSERT_EQ(strip.TriangleCount(), 4);
        for (size_t t = 0; t < strip.indices.size(); t += 3) {
            Vec3 a = strip.vertices[strip.indices[t]];
            Vec3 b = strip.vertices[strip.indices[t + 1]];
            Vec3 c = strip.vertices[strip.indices[t + 2]];
            // Uses the same winding as the primitives, so a positive dot product means that the
            // front side faces the viewer. Seen from another position, the strip has to be baked
            // again.
            Vec3 front = glm::cross(b - a, c - a);
            EXPECT_GT(engine::Dot(front, viewer - a), 0.0f);
        }
    }
    engine::Bounds bounds = line.GetBounds();
    // The largest coordinates are 0, 5 and 10, each widened by half the width, 0.25. The margin
    // goes on all three axes because GetBounds takes no viewer and the strip can turn towards one
    // from different sides.
    EXPECT_TRUE(VecNear(bounds.Max(), {0.25f, 5.25f, 10.25f}));
}

}  // namespace
}  // namespace sniper::testing
