/*
 * Checks the world and local poses of scene transforms, with positions and directions compared
 * within a small tolerance. Parent changes must reach the child through its world pose, and writes
 * to the child's world pose must be converted back through the parent.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldPoseThroughTheHierarchy) {
    TestWorld tw;
    auto& parent = tw.Scene().CreateObject("P").GetTransform();
    auto& child = tw.Scene().CreateObject("C", &parent.Owner()).GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(engine::Euler(0, 90, 0));  // +Z turns to +X
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10
    // along X.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetPosition({10, 5, 0});
    // The way back: (10, 5, 0) minus the parent's position is (0, 5, 0), and scale 2 halves it.
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());

    parent.SetLocalPosition({0, 0, 0});  // the cached world pose of the child follows
    ExpectNear(child.Position(), {0, 5, 0});

    child.LookAt({0, 5, 10});
    ExpectNear(child.Forward(), {0, 0, 1});
    ExpectNear(child.EulerAngles(), {0, 0, 0}, 1e-3f);
}

TEST(TransformTest, RotateAroundAndTranslate) {
    TestWorld tw;
    auto& t = tw.Scene().CreateObject("T").GetTransform();
    t.SetPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t.Position(), {0, 0, -1});
    t.Translate({0, 0, 1});  // along its own forward, which now points to +X
    ExpectNear(t.Position(), {1, 0, -1});
    t.Translate({0, 1, 0}, engine::Space::World);
    ExpectNear(t.Position(), {1, 1, -1});
}

}  // namespace
}  // namespace sniper::testing
