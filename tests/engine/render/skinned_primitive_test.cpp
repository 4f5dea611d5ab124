/*
 * Checks how a skinned renderer fits a built-in shape to a set of bones: how weights are shared
 * out, when the bind pose is taken, and what the baked mesh does once bones or parents move. Build
 * sets up a canopy with a separate rig and fills the renderer and bones members; the tests then
 * move transforms and compare BakeMesh output with the plain primitive or with an earlier bake.
 * Baked vertices are in the renderer's local space, so comparisons across a change of parent go
 * through WorldVertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/component_registry.h"
#include "engine/data/copy.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Mat4;
using engine::SkinnedMeshRenderer;
using engine::Vec3;
using engine::test::VecNear;

// A parachute canopy: a flattened, turned sphere with bones on its rim, the rig under its own
// root beside the canopy (as content builds it).
class SkinnedPrimitiveTest : public ::testing::Test {
protected:
    // boneCount may be at most 3, the size of the rim table. Bones are appended to the member list
    // and a new canopy and rig are made on each call, so a test that calls this again has to clear
    // bones first; renderer and rig then point to the newest pair.
    void Build(int boneCount, const char* primitive = "sphere") {
        engine::SceneObject& canopy = tw.Scene().CreateObject("Canopy");
        canopy.GetTransform().SetPosition({2, 10, -1});
        canopy.GetTransform().SetEulerAngles({0, 30, 0});
        // The uneven scale makes local and world distances differ: a rim point at local x = 0.5
        // lies 2 units from the centre in the world. Weights worked out in the wrong space would
        // fail the distance checks.
        canopy.GetTransform().SetLocalScale({4, 1, 3});
        rig = &tw.Scene().CreateObject("Rig");
        rig->GetTransform().SetPosition({2, 9, -1});
        const Vec3 rim[] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.1f, 0.5f}};
        for (int i = 0; i < boneCount; ++i) {
            engine::SceneObject& bone = tw.Scene().CreateObject("Rim" + std::to_string(i), rig);
            // The rim points are in the canopy's local space but the bones hang under the rig, so
            // they are placed by their world position.
            bone.GetTransform().SetPosition(
                engine::TransformPoint(canopy.GetTransform().LocalToWorld(), rim[i]));
            bones.push_back(bone.GetTransform());
        }
        renderer = &canopy.Add<SkinnedMeshRenderer>();
        renderer->primitive = primitive;
        // Set last, when the bones already stand on the rim, so that the bind pose matches the
        // undeformed shape.
        renderer->bones = bones;
    }

    // Each world-space vertex of the mesh as the bones pose it now.
    std::vector<Vec3> WorldVertices() {
        engine::Mesh baked;
        renderer->BakeMesh(baked);
        std::vector<Vec3> world;
        for (const Vec3& v : baked.vertices)
            world.push_back(engine::TransformPoint(renderer->GetTransform().LocalToWorld(), v));
        return world;
    }

    // Puts a bone in the same unscaled space as the skinned mesh's vertices, where the weights
    // measure their distances.
    Vec3 BoneInRendererSpace(int i) const {
        return engine::TransformPoint(renderer->GetTransform().WorldToLocal(), bones[i]->Position());
    }

    TestWorld tw;
    engine::SceneObject* rig = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::vector<engine::Ref<engine::Transform>> bones;
};

TEST_F(SkinnedPrimitiveTest, EachVertexFollowsItsTwoNearestBonesByInverseDistance) {
    for (int boneCount : {1, 2, 3}) {
        SCOPED_TRACE(boneCount);
        bones.clear();
        Build(boneCount);
        std::shared_ptr<engine::Mesh> skinned = renderer->SkinnedMesh();
        ASSERT_TRUE(skinned);
        ASSERT_EQ(skinned->boneWeights.size(), skinned->vertices.size());
        ASSERT_EQ(skinned->bindPoses.size(), static_cast<size_t>(boneCount));
        for (size_t v = 0; v < skinned->vertices.size(); ++v) {
            const engine::BoneWeight& w = skinned->boneWeights[v];
            EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-5f);
            EXPECT_EQ(w.weight[2], 0.0f);
            EXPECT_EQ(w.weight[3], 0.0f);
            // A lone bone has no second distance to weigh against, so it takes the full weight,
            // and the comparison below, which needs sorted[1], is left out.
            if (boneCount == 1) {
                EXPECT_EQ(w.bone[0], 0u);
                EXPECT_EQ(w.weight[0], 1.0f);
                continue;
            }
            std::vector<float> distances;
            for (int b = 0; b < boneCount; ++b)
                distances.push_back(engine::Distance(skinned->vertices[v], BoneInRendererSpace(b)));
            std::vector<float> sorted = distances;
            std::sort(sorted.begin(), sorted.end());
            // The distance checks alone would not notice one bone listed twice when two bones are
            // equally near.
            ASSERT_NE(w.bone[0], w.bone[1]);
            // Ties between bones make either order right, so compare distances, not indices.
            EXPECT_NEAR(distances[w.bone[0]], sorted[0], 1e-5f);
            EXPECT_NEAR(distances[w.bone[1]], sorted[1], 1e-5f);
            // Normalising 1/d0 and 1/d1 gives d1 / (d0 + d1) for the nearer bone: distances 0.25
            // and 0.75 give it 0.75 and the other 0.25.
            EXPECT_NEAR(w.weight[0], sorted[1] / (sorted[0] + sorted[1]), 1e-5f);
        }
    }
}

TEST_F(SkinnedPrimitiveTest, BakesToThePrimitiveAtBindAndBendsOnlyNearAMovedBone) {
    Build(3);
    std::shared_ptr<engine::Mesh> shape = engine::Mesh::Primitive("sphere");
    engine::Mesh baked;
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.vertices.size(), shape->vertices.size());
    EXPECT_EQ(baked.indices, shape->indices);
    for (size_t v = 0; v < shape->vertices.size(); ++v) {
        EXPECT_TRUE(VecNear(baked.vertices[v], shape->vertices[v]));
        EXPECT_TRUE(VecNear(baked.normals[v], shape->normals[v]));
    }

    // Pull one rim bone down: a vertex moves by that bone's share of the pull, so the far side
    // of the canopy stays and the near side follows.
    const Vec3 pull{0, -2, 0};
    bones[0]->SetPosition(bones[0]->Position() + pull);
    // The canopy turns about y and keeps scale 1 along y, so the world pull is (0, -2, 0) in local
    // space too; a vertex with a share of 0.75 sinks by 1.5.
    Vec3 localPull = engine::TransformVector(renderer->GetTransform().WorldToLocal(), pull);
    renderer->BakeMesh(baked);
    const std::vector<engine::BoneWeight>& weights = renderer->SkinnedMesh()->boneWeights;
    int moved = 0;
    int kept = 0;
    for (size_t v = 0; v < shape->vertices.size(); ++v) {
        // Summed over the four slots because the moved bone can be the nearer or the farther of
        // the two. An unused slot may also hold index 0, but its weight is zero and adds nothing.
        float share = 0.0f;
        for (int k = 0; k < 4; ++k)
            if (weights[v].bone[k] == 0) share += weights[v].weight[k];
        EXPECT_TRUE(VecNear(baked.vertices[v], shape->vertices[v] + localPull * share, 1e-4f));
        if (share > 0.5f) ++moved;
        // With three bones and two followed per vertex, the vertices held by bones 1 and 2 have no
        // share in bone 0.
        if (share == 0.0f) ++kept;
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(SkinnedPrimitiveTest, BindsOnceTheBonesAreThereAndReportsAnUnknownPrimitiveOnce) {
    engine::SceneObject& canopy = tw.Scene().CreateObject("Bare");
    auto& bare = canopy.Add<SkinnedMeshRenderer>();
    bare.primitive = "cube";
    auto& eye = tw.Scene().CreateObject("Eye").Add<engine::Camera>();
    engine::Mesh scratch;
    engine::RenderDraw draw;
    // No bones yet: nothing is bound or drawn, and no error may be logged, since the count at the
    // end has room for the unknown primitive alone.
    EXPECT_FALSE(bare.SkinnedMesh());
    EXPECT_FALSE(bare.PrepareDraw(eye, scratch, draw));

    // The bind pose is the bone's pose when the bone arrived, not when the renderer was made.
    engine::SceneObject& bone = tw.Scene().CreateObject("Bone");
    bone.GetTransform().SetPosition({0, 3, 0});
    bare.bones = {bone.GetTransform()};
    bare.BakeMesh(scratch);
    // Had the bind pose been left at the origin, the cube's vertices would come out 3 units
    // higher.
    EXPECT_TRUE(VecNear(scratch.vertices[0], engine::Mesh::Cube()->vertices[0]));

    // Changing the name drops the cube bound before. Asking twice shows that the failure is
    // remembered instead of being logged again.
    bare.primitive = "dodecahedron";
    EXPECT_FALSE(bare.SkinnedMesh());
    EXPECT_FALSE(bare.SkinnedMesh());
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(tw.Log().Contains("dodecahedron", engine::LogLevel::Error));
}

TEST_F(SkinnedPrimitiveTest, KeepsFollowingItsBonesAfterReparenting) {
    Build(3);
    engine::SceneObject& harness = tw.Scene().CreateObject("Harness");
    harness.GetTransform().SetPosition({-3, 4, 7});
    harness.GetTransform().SetEulerAngles({10, -50, 5});
    harness.GetTransform().SetLocalScale({2, 2, 2});
    engine::SceneObject& body = tw.Scene().CreateObject("Body");
    body.GetTransform().SetPosition({1, -6, 2});
    body.GetTransform().SetEulerAngles({0, 90, 20});

    const std::vector<Vec3> before = WorldVertices();
    // The true argument keeps the world pose, so the renderer's local matrix changes under the
    // turned and doubled harness while the vertices have to stay where they were in the world.
    renderer->GetTransform().SetParent(&harness.GetTransform(), true);
    std::vector<Vec3> after = WorldVertices();
    for (size_t v = 0; v < before.size(); ++v)
        EXPECT_TRUE(VecNear(after[v], before[v], 1e-4f)) << "renderer moved, vertex " << v;

    rig->GetTransform().SetParent(&body.GetTransform(), true);
    after = WorldVertices();
    for (size_t v = 0; v < before.size(); ++v)
        EXPECT_TRUE(VecNear(after[v], before[v], 1e-4f)) << "bones moved, vertex " << v;

    // Still bound: moving the new parent of the bones drags the canopy along with them.
    body.GetTransform().SetPosition(body.GetTransform().Position() + Vec3{0, 5, 0});
    // The renderer stays under the harness, which does not move, so this shift can reach the
    // vertices only through the bones. Moving the turned body by a world offset moves its children
    // by that same offset, hence the plain addition of (0, 5, 0).
    after = WorldVertices();
    for (size_t v = 0; v < before.size(); ++v)
        EXPECT_TRUE(VecNear(after[v], before[v] + Vec3{0, 5, 0}, 1e-4f)) << "rig lifted, vertex " << v;

    // And a single bone moved afterwards still bends the side it holds.
    bones[0]->SetPosition(bones[0]->Position() + Vec3{0, -2, 0});
    std::vector<Vec3> bent = WorldVertices();
    int bentCount = 0;
    for (size_t v = 0; v < before.size(); ++v)
        if (!VecNear(bent[v], after[v], 1e-3f)) ++bentCount;
    EXPECT_GT(bentCount, 0);
    EXPECT_LT(bentCount, static_cast<int>(before.size()));
}

TEST_F(SkinnedPrimitiveTest, ACopyBindsToItsOwnBones) {
    engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
    engine::SceneObject& parachute = tw.Scene().CreateObject("Parachute");
    // Here the bones are children of the copied object, unlike in Build, so the copy gets bones of
    // its own to point to.
    for (float x : {-0.5f, 0.5f}) {
        engine::SceneObject& rim = tw.Scene().CreateObject(x < 0 ? "Left" : "Right", &parachute);
        rim.GetTransform().SetLocalPosition({x, 0, 0});
        bones.push_back(rim.GetTransform());
    }
    renderer = &parachute.Add<SkinnedMeshRenderer>();
    renderer->primitive = "sphere";
    renderer->bones = bones;

    engine::SceneObject& copy = engine::CreateCopy(parachute, nullptr, {10, 0, 0}, engine::kIdentity);
    auto* copied = copy.Get<SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->bones.size(), 2u);
    // A reference still aimed at the original's child would leave the copy unbent when its own
    // Left moves below.
    EXPECT_EQ(copied->bones[0].Get(), &copy.Find("Left")->GetTransform());

    copy.Find("Left")->GetTransform().SetLocalPosition({-0.5f, -1, 0});
    engine::Mesh original;
    engine::Mesh pulled;
    renderer->BakeMesh(original);
    copied->BakeMesh(pulled);
    const std::vector<Vec3>& shape = renderer->SkinnedMesh()->vertices;
    bool copyBent = false;
    for (size_t v = 0; v < shape.size(); ++v) {
        EXPECT_TRUE(VecNear(original.vertices[v], shape[v]));
        // One clearly moved vertex is enough for the copy, while the original has to match its
        // bind shape at each vertex.
        copyBent |= !VecNear(pulled.vertices[v], shape[v], 1e-3f);
    }
    EXPECT_TRUE(copyBent);
}

}  // namespace
}  // namespace sniper::testing
