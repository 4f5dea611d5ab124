/*
 * Checks that the newest camera rig becomes the one returned by BaseCamera::Instance, and that a
 * rig moves only once it has a target. MakeRig builds a rig from an engine camera and a BaseCamera
 * on one object, and the tests then move it through the members it offers as a follower.
 */
#include "game/combat/base_camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

BaseCamera& MakeRig(engine::Scene& scene, const char* name, engine::Vec3 position) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    // The engine camera goes on before the rig component, whose Camera() returns this same
    // component.
    object.Add<engine::Camera>();
    return object.Add<BaseCamera>();
}

TEST(BaseCameraTest, ALaterRigReplacesTheFirstRigComponentOnly) {
    TestWorld tw;
    BaseCamera& first = MakeRig(tw.Scene(), "RigA", {0, 0, 0});
    engine::SceneObject& firstObject = first.Owner();
    EXPECT_EQ(BaseCamera::Instance(), &first);
    EXPECT_EQ(first.Camera(), firstObject.Get<engine::Camera>());

    BaseCamera& second = MakeRig(tw.Scene(), "RigB", {1, 2, 3});
    // Only the older rig component goes. Its object and engine camera stay, so other components on
    // that object are not lost with it.
    EXPECT_EQ(firstObject.Get<BaseCamera>(), nullptr);  // at once, not at the frame's end
    EXPECT_NE(firstObject.Get<engine::Camera>(), nullptr);
    EXPECT_EQ(BaseCamera::Instance(), &second);
    tw.Frames(2);
    EXPECT_TRUE(firstObject.IsAlive());
    EXPECT_EQ(BaseCamera::Instance(), &second);
}

TEST(BaseCameraTest, ARigWithoutTargetStaysPutAndFollowsWhatCallersSet) {
    TestWorld tw;
    BaseCamera& rig = MakeRig(tw.Scene(), "Rig", {1, 2, 3});
    engine::Transform& point = tw.Scene().CreateObject("ScopePoint").GetTransform();
    point.SetPosition({0, 10, 0});
    tw.Frames(5);
    EXPECT_EQ(rig.GetTransform().Position(), (engine::Vec3{1, 2, 3}));

    // What the level controller does: glide onto a point, then stick to it.
    rig.useOffsetStart = false;
    // With smoothing values this high the rig covers the whole way within the two frames run
    // below.
    rig.ChangeSmooth(100, 100);
    rig.SetTarget(&point, false);
    rig.Camera()->fieldOfView = 15;
    tw.Frames(2);
    EXPECT_NEAR(engine::Distance(rig.GetTransform().Position(), point.Position()), 0.0f, 1e-4f);
    EXPECT_EQ(BaseCamera::Instance()->Camera()->fieldOfView, 15.0f);
}

}  // namespace
}  // namespace sniper::testing
