/*
 * Checks how the camera controller switches between the main and scope cameras and turns the scope
 * by player input. Each controller is configured outside the scene and then attached, which is the
 * moment it picks its camera, sets up the arrows and starts listening. Input is raised directly on
 * the event, and the scope's rotation is read straight afterwards without running a frame. The
 * first input value changes pitch and the second yaw, in degrees.
 */
#include "game/combat/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/actors/arrow_pointer.h"
#include "game/combat/base_camera.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Euler angle folded to −180 … 180.
float Signed(float degrees) {
    // Expects angles from 0 to 360: 330 becomes −30, while 180 stays as it is.
    return degrees > 180 ? degrees - 360 : degrees;
}

class CameraControllerTest : public ::testing::Test {
protected:
    // Returns a live controller with pitch limited to ±20 and yaw to ±30; the limits apply only
    // when the flag is on.
    CameraController& Spawn(bool limits) {
        auto object = engine::SceneObject::Create("Controller");
        auto& c = object->Add<CameraController>();
        c._limitAngles = limits;
        c._xMinAngle = -20;
        c._xMaxAngle = 20;
        c._yMinAngle = -30;
        c._yMaxAngle = 30;
        c._playerInput = &input;
        c._mainCamera = &main;
        c._scopeCamera = &scope;
        // Attaching brings the controller to life, so its fields have to be filled before this.
        // The scene takes ownership, and the reference stays valid because the object itself does
        // not move.
        tw.Scene().Attach(std::move(object));
        return c;
    }
    Vec3 ScopeAngles() const {
        const Vec3 e = scope.GetTransform().EulerAngles();
        return {Signed(e.x), Signed(e.y), Signed(e.z)};
    }

    // Declared first because the members below create their objects in its scene.
    TestWorld tw;
    ArrowPointer& arrows = tw.Scene().CreateObject("Arrows").Add<ArrowPointer>();
    PlayerInput& input = tw.Scene().CreateObject("Input").Add<PlayerInput>();
    engine::Camera& main = tw.Scene().CreateObject("Main").Add<engine::Camera>();
    engine::Camera& scope = tw.Scene().CreateObject("Scope").Add<engine::Camera>();
};

TEST_F(CameraControllerTest, CreationPointsTheArrowsAtTheMainCameraAndSwitchesScopeOff) {
    // Switched off beforehand, so finding them enabled proves that the controller did it.
    arrows.SetEnabled(false);
    CameraController& controller = Spawn(false);
    EXPECT_EQ(arrows.CurrentCamera(), &main);
    EXPECT_TRUE(arrows.Enabled());
    EXPECT_TRUE(main.Enabled());
    EXPECT_FALSE(scope.Enabled());
    EXPECT_EQ(controller.ScopeCamera(), &scope);

    // Upsets what creation had set up, so SetDefaultState has something to restore.
    arrows.SetCamera(&scope);
    main.SetEnabled(false);
    controller.SetDefaultState();
    EXPECT_EQ(arrows.CurrentCamera(), &main);
    EXPECT_TRUE(main.Enabled());
    EXPECT_FALSE(scope.Enabled());
}

// A level template cannot name the rig's camera, which lives in the start scene.
TEST_F(CameraControllerTest, WithoutAMainCameraTheRigsCameraIsUsed) {
    engine::SceneObject& rigObject = tw.Scene().CreateObject("Rig");
    engine::Camera& rigCamera = rigObject.Add<engine::Camera>();
    // Sits on the same object as the camera, which is how the rig's camera can be found.
    rigObject.Add<BaseCamera>();
    rigCamera.SetEnabled(false);
    auto object = engine::SceneObject::Create("Controller");
    auto& controller = object->Add<CameraController>();
    // The main camera is left unset on purpose of the case: the controller has to fall back on the
    // rig's.
    controller._scopeCamera = &scope;
    tw.Scene().Attach(std::move(object));

    EXPECT_EQ(controller.MainCamera(), &rigCamera);
    EXPECT_EQ(arrows.CurrentCamera(), &rigCamera);
    EXPECT_TRUE(rigCamera.Enabled());

    arrows.SetCamera(&scope);
    rigCamera.SetEnabled(false);
    controller.SetDefaultState();
    EXPECT_EQ(arrows.CurrentCamera(), &rigCamera);
    EXPECT_TRUE(rigCamera.Enabled());

    // A camera of its own still wins over the rig's.
    controller._mainCamera = &main;
    EXPECT_EQ(controller.MainCamera(), &main);
}

TEST_F(CameraControllerTest, LimitsHoldAndReleaseAtOnceAcrossTheForwardDirection) {
    Spawn(true);
    struct Step {
        float startPitch, startYaw;  // degrees; NaN keeps the current rotation
        float xInput, yInput;
        float pitch, yaw;
    };
    // NaN can stand for "keep" because it is not a usable angle.
    constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();
    const Step steps[] = {
        {0, 0, 0, 50, 0, 30},             // past the right limit
        {kKeep, kKeep, 0, -5, 0, 25},     // back away from it at once
        {kKeep, kKeep, 0, -100, 0, -30},  // across forward to the left limit (330 folded)
        {kKeep, kKeep, 0, 5, 0, -25},
        {0, -10, 0, 0, 0, -10},          // 350 is −10, inside −30 … 30
        {0, 0, 50, 0, 20, 0},            // looking down is positive pitch
        {kKeep, kKeep, -80, 0, -20, 0},  // and up negative
        {kKeep, kKeep, 3, 0, -17, 0},
    };
    // The steps share one scope camera and many start from the angle the previous one left, so
    // their order matters. After an input of 50 the yaw is held at 30, and −5 then gives 25: the
    // 20 degrees beyond the limit are not remembered.
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.xInput << ", " << s.yInput);
        // NaN is unequal even to itself, so a plain comparison would not detect it. Pitch alone
        // decides, so a row has to set both start angles or neither.
        if (!std::isnan(s.startPitch))
            scope.GetTransform().SetRotation(engine::Euler(s.startPitch, s.startYaw, 0));
        input.InputReceived.Raise(s.xInput, s.yInput);
        const Vec3 angles = ScopeAngles();
        EXPECT_NEAR(angles.x, s.pitch, 1e-3f);
        EXPECT_NEAR(angles.y, s.yaw, 1e-3f);
    }
}

TEST_F(CameraControllerTest, WithoutLimitsAnglesTurnFreelyAndRollIsDropped) {
    Spawn(false);
    scope.GetTransform().SetRotation(engine::Euler(0, 170, 25));
    // 170 + 20 = 190, which folds to −170. The roll of 25 set above has to be gone after the turn.
    input.InputReceived.Raise(0.0f, 20.0f);
    EXPECT_NEAR(ScopeAngles().y, -170, 1e-3f);
    EXPECT_NEAR(ScopeAngles().z, 0, 1e-3f);
    // An input of zero must leave the folded angle where it is.
    input.InputReceived.Raise(0.0f, 0.0f);
    EXPECT_NEAR(ScopeAngles().y, -170, 1e-3f);
}

TEST_F(CameraControllerTest, ScopeStateLooksAtThePointAndDestructionUnsubscribes) {
    CameraController& controller = Spawn(false);
    scope.GetTransform().SetPosition({0, 1, 0});
    controller.SetScopeState({10, 1, 10});
    // Point and camera share height 1, so the view direction is level, and a dot product of 1
    // means the two directions coincide.
    EXPECT_NEAR(engine::Dot(scope.GetTransform().Forward(), engine::Normalized(Vec3{1, 0, 1})), 1.0f, 1e-5f);

    // Removes the controller at once rather than with the next frame, so the input raised below
    // comes after its end.
    engine::DestroyNow(controller.Owner());
    const engine::Quat before = scope.GetTransform().Rotation();
    // The input object outlives the controller; a handler left on its event would still turn the
    // scope here.
    input.InputReceived.Raise(10.0f, 10.0f);
    EXPECT_EQ(scope.GetTransform().Rotation(), before);
}

}  // namespace
}  // namespace sniper::testing
