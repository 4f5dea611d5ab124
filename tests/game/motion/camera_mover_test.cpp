/*
 * Moves a camera object with CameraMover and checks its glide to a target, its jump to the player
 * camera and its return to the default view. A call such as SetAndMoveToTarget only sets the
 * target, the rate and isMove; the movement itself happens as frames run, each covering a share of
 * smooth × frame time of the remaining way. The default view is the pose the camera has at the
 * start.
 */
#include "game/motion/camera_mover.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

class CameraMoverTest : public ::testing::Test {
protected:
    CameraMoverTest() {
        // The pose is set before the component is added, since CameraMover takes its starting pose
        // as the default view.
        auto& cameraObject = world.Scene().CreateObject("MenuCamera");
        cameraObject.GetTransform().SetPosition({0, 0, 0});
        mover = &cameraObject.Add<CameraMover>();
        target = &world.Scene().CreateObject("Target").GetTransform();
        target->SetPose({10, 0, 0}, engine::Euler(0, 90, 0));
    }
    engine::Vec3 Position() const { return mover->GetTransform().Position(); }

    TestWorld world;
    // Both pointers refer to objects owned by the world's scene and are valid only while it lives.
    CameraMover* mover = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraMoverTest, TheStartingPoseBecomesTheDefaultView) {
    EXPECT_EQ(CameraMover::Instance(), mover);
    EXPECT_EQ(mover->defaultPosition, engine::Vec3(0, 0, 0));
    EXPECT_FALSE(mover->isMove);
}

TEST_F(CameraMoverTest, GlidesAtTheGivenRateAndSnapsBackToTheDefaultRate) {
    mover->SetAndMoveToTarget(target, false, 2.5f);
    EXPECT_FLOAT_EQ(mover->smooth, 2.5f);
    world.Frames(1);
    // One frame covers 2.5/60 of the 10 units, about 0.417.
    EXPECT_NEAR(Position().x, 10 * 2.5f / 60, 1e-4);

    auto& player = world.Scene().CreateObject("PlayerCamera").GetTransform();
    player.SetPosition({-3, 4, 5});
    // Jumps within the call, without a frame, and puts the rate back from 2.5 to 1.
    mover->AttachToPlayerCameraTr(&player);
    EXPECT_EQ(Position(), engine::Vec3(-3, 4, 5));
    EXPECT_FLOAT_EQ(mover->smooth, 1.0f);
}

TEST_F(CameraMoverTest, OnlyMinusOneSelectsTheDefaultRate) {
    struct Case {
        float speed;
        float smooth;
        bool moves;
    };
    // -1 stands for the default rate of 1. Other values are stored as given, and with 0 or -2 the
    // camera does not move forward.
    for (const Case& c : {Case{-1, 1, true}, Case{-2, -2, false}, Case{0, 0, false}, Case{3, 3, true}}) {
        mover->GetTransform().SetPosition({0, 0, 0});
        mover->SetAndMoveToTarget(target, false, c.speed);
        EXPECT_FLOAT_EQ(mover->smooth, c.smooth) << c.speed;
        world.Frames(1);
        EXPECT_EQ(Position().x > 0, c.moves) << c.speed;
    }
}

TEST_F(CameraMoverTest, AStepThatCoversTheWayLandsExactlyOnTheTarget) {
    target->SetPose({10.3f, -7.1f, 2.9f}, engine::Euler(12, 45, 3));
    // 100/60 is more than the whole way, so the share is held at 1: no overshoot, and the pose
    // matches exactly.
    mover->SetAndMoveToTarget(target, false, 100);
    world.Frames(1);
    EXPECT_EQ(Position(), target->Position());
    EXPECT_EQ(mover->GetTransform().Rotation(), target->Rotation());
}

TEST_F(CameraMoverTest, TheDefaultViewGlideStopsWithoutATarget) {
    mover->GetTransform().SetPosition({5, 0, 0});
    // No target was ever set, so the first frame ends the glide and the camera stays at x = 5
    // instead of returning to 0.
    mover->MoveAtDefaultPosition();
    world.Frames(1);
    EXPECT_FALSE(mover->isMove);
    EXPECT_EQ(Position(), engine::Vec3(5, 0, 0));
}

TEST_F(CameraMoverTest, TheDefaultViewGlideEndsWithinReach) {
    mover->SetAndMoveToTarget(target, true, -1);
    // Set after the call above, which would otherwise put the rate back to 1.
    mover->smooth = 10;
    mover->MoveAtDefaultPosition();
    int frames = 0;
    // The frame limit turns a glide that never ends into a failed check instead of a hanging test.
    while (mover->isMove && frames < 600) {
        world.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(mover->isMove);
    EXPECT_LE(glm::length(Position() - mover->defaultPosition), mover->reachDistance);
}

TEST_F(CameraMoverTest, ATargetIsReachedOnlyWhenNotAlwaysMoving) {
    mover->isAlwaysMoving = false;
    mover->SetAndMoveToTarget(target, false, 5);
    int frames = 0;
    while (mover->isMove && frames < 600) {
        world.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(mover->isMove);
    const engine::Vec3 left = target->Position() - Position();
    // The glide ends once the squared distance is under 0.05, that is within about 0.224 units. At
    // 5/60 a frame, the 10 units shrink to about 0.217 after 44 frames.
    EXPECT_LT(glm::dot(left, left), 0.05f);
    EXPECT_GT(glm::length(left), 0.05f) << "the squared distance is compared with the plain threshold";

    mover->isAlwaysMoving = true;
    mover->SetAndMoveToTarget(target, false, 5);
    world.Frames(300);
    EXPECT_TRUE(mover->isMove) << "a followed target is never reached";
    // No new call is made: the camera is still moving, so it follows the target to its new place.
    target->SetPosition({20, 0, 0});
    world.Frames(120);
    EXPECT_GT(Position().x, 19);
}

TEST_F(CameraMoverTest, EnableAndDisableSwitchTheCameraObject) {
    mover->Disable();
    EXPECT_FALSE(mover->Owner().ActiveSelf());
    mover->Enable();
    EXPECT_TRUE(mover->Owner().ActiveSelf());
}

}  // namespace
}  // namespace sniper::testing
