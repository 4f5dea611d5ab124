/*
 * Checks that the camera stores its x and z distance from the target when it starts and then
 * closes in on that offset by a fraction of the remaining way each frame.
 */
#include "game/combat/camera_follow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(CameraFollowTest, KeepsTheHorizontalOffsetAndLeavesHeightAndRotationAlone) {
    TestWorld tw;
    engine::Transform& target = tw.Scene().CreateObject("Player").GetTransform();
    auto object = engine::SceneObject::Create("Camera");
    object->GetTransform().SetPosition({2, 10, -6});
    object->Add<CameraFollow>().target = &target;
    CameraFollow& follow = *tw.Scene().Attach(std::move(object)).Get<CameraFollow>();
    tw.Frames(1);
    EXPECT_EQ(follow.XOffset, 2.0f);
    EXPECT_EQ(follow.ZOffset, -6.0f);

    // The turn by 90° must not swing the offset round: the goal is 20 + 2 and 30 − 6, with height
    // still 10.
    target.SetPose({20, 5, 30}, engine::Euler(0, 90, 0));
    tw.Frames(1);
    // A third of the way in one frame: clamp01(1/60 × 20).
    EXPECT_NEAR(follow.GetTransform().Position().x, 2 + 20.0f / 3, 1e-3f);
    // Two thirds of the gap remain after each frame, so 60 more leave practically nothing.
    tw.Frames(60);
    const engine::Vec3 p = follow.GetTransform().Position();
    EXPECT_NEAR(engine::Distance(p, engine::Vec3{22, 10, 24}), 0.0f, 1e-3f);
    EXPECT_EQ(follow.GetTransform().Rotation(), engine::kIdentity);
}

}  // namespace
}  // namespace sniper::testing
