/*
 * Checks a shake that displaces the cameras of a CameraController on the same object and then puts
 * them back. The fixture gives two cameras distinct rest positions, attaches the configured object
 * and runs one frame so that the targets are collected; only then can a shake move anything. Tests
 * call Shake, step frames while isShaking holds, and compare local positions with the rest
 * positions.
 */
#include "game/actors/camera_shake.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "game/combat/camera_controller.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        main.SetLocalPosition({1, 2, 3});
        scope.SetLocalPosition({-4, 5, -6});
        // The object is filled in while outside the scene, so the controller has its cameras and
        // the shake its defaults before the world runs them.
        auto object = engine::SceneObject::Create("Cameras");
        auto& controller = object->Add<CameraController>();
        controller._mainCamera = main.Owner().Get<engine::Camera>();
        controller._scopeCamera = scope.Owner().Get<engine::Camera>();
        auto& s = object->Add<CameraShake>();
        s.duration = 0.5f;
        s.magnitude = 0.3f;
        shake = tw.Scene().Attach(std::move(object)).Get<CameraShake>();
        tw.Frames(1);  // the first frame collects the controller's cameras
    }
    engine::Transform& MakeCamera(const char* name) {
        engine::SceneObject& object = tw.Scene().CreateObject(name);
        object.Add<engine::Camera>();
        return object.GetTransform();
    }
    /// Frames until the running shake ends.
    int FramesShaking() {
        // The cap of 1000 frames turns a shake that never ends into a failed count rather than a
        // hang.
        int frames = 0;
        while (shake->isShaking && frames < 1000) {
            tw.Frames(1);
            ++frames;
        }
        return frames;
    }

    TestWorld tw;
    // Both initialisers call MakeCamera, which uses tw, so tw must stay declared first.
    engine::Transform& main = MakeCamera("Main");
    engine::Transform& scope = MakeCamera("Scope");
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesBothCamerasInTheirPlaneAndRestoresThemExactly) {
    ASSERT_EQ(shake->targets.size(), 2u);
    EXPECT_EQ(shake->targets[0], &main);
    EXPECT_EQ(shake->targets[1], &scope);
    shake->Shake(0, 0);
    bool moved = false;
    while (shake->isShaking) {
        // Offsets are measured before the frame is stepped, because Shake already displaces the
        // cameras inside the call.
        const Vec3 m = main.LocalPosition() - Vec3{1, 2, 3};
        const Vec3 s = scope.LocalPosition() - Vec3{-4, 5, -6};
        EXPECT_EQ(m.z, 0.0f);
        EXPECT_LE(glm::length(m), 0.3f + 1e-5f);
        EXPECT_NEAR(glm::length(m - s), 0.0f, 1e-5f);  // one random point per frame for every target
        // A random point could fall at or near the centre, so one visible offset during the whole
        // shake is enough.
        moved = moved || glm::length(m) > 0;
        tw.Frames(1);
    }
    EXPECT_TRUE(moved);
    // Exact equality is required: the end must write back the stored positions, since subtracting
    // offsets could leave rounding errors.
    EXPECT_EQ(main.LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(scope.LocalPosition(), (Vec3{-4, 5, -6}));
}

TEST_F(CameraShakeTest, ValuesOfZeroOrLessTakeTheDefaults) {
    struct Case {
        float duration, magnitude;
        int frames;  // at 60 frames per second, up to the restoring frame
        float amplitude;
    };
    // Duration and magnitude fall back separately to the fixture's 0.5 and 0.3. {0, 0} lasts 0.5 *
    // 60 = 30 frames, {0.25, 1} lasts 15 with amplitude 1, and {1, 0} keeps its 60 frames but
    // takes the default 0.3.
    const Case cases[] = {
        {0, 0, 30, 0.3f},
        {-1, -1, 30, 0.3f},
        {0.25f, 1, 15, 1.0f},
        {1, 0, 60, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        shake->Shake(c.duration, c.magnitude);
        // The first frame is displaced at full amplitude inside the call.
        EXPECT_LE(glm::length(main.LocalPosition() - Vec3{1, 2, 3}), c.amplitude + 1e-5f);
        EXPECT_NEAR(FramesShaking(), c.frames, 1);
    }
}

TEST_F(CameraShakeTest, ASecondRequestDuringAShakeIsDropped) {
    shake->Shake(0.2f, 0);
    shake->Shake(2, 0);
    EXPECT_TRUE(shake->isShaking);
    // The first request gives 0.2 * 60 = 12 frames; had the second one replaced or extended it,
    // about 120 would be counted.
    EXPECT_NEAR(FramesShaking(), 12, 1);
}

TEST_F(CameraShakeTest, ConstantShakeRestoresTheRecordedRestPositions) {
    shake->isDoingConstantShake = true;
    main.SetLocalPosition({9, 9, 9});  // moved after the rest positions were recorded
    shake->Shake(0.1f, 0);
    // The camera ends at the position recorded in the fixture's first frame, so the move to (9, 9,
    // 9) is lost.
    FramesShaking();
    EXPECT_EQ(main.LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(CameraShakeTest, DeactivationMidShakePutsTheCamerasBack) {
    shake->Shake(1, 0);
    tw.Frames(5);
    shake->Owner().SetActive(false);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(main.LocalPosition(), (Vec3{1, 2, 3}));
    shake->Owner().SetActive(true);
    // A shake flag left set by the deactivation would make this request count as a second one and
    // be dropped.
    shake->Shake(0.1f, 0);
    EXPECT_TRUE(shake->isShaking);
}

TEST_F(CameraShakeTest, ANewerShakeReplacesTheOlderOne) {
    EXPECT_EQ(CameraShake::Instance(), shake);
    engine::Ref<engine::SceneObject> older = &shake->Owner();
    CameraShake& newer = tw.Scene().CreateObject("Shake2").Add<CameraShake>();
    EXPECT_TRUE(tw.Log().Contains("Destroying Shake2, caused by one singleton instance"));
    // The instance switches as soon as the newer component is added, while the older object
    // disappears only after the next frame.
    EXPECT_EQ(CameraShake::Instance(), &newer);
    tw.Frames(1);
    EXPECT_FALSE(older);
    EXPECT_EQ(CameraShake::Instance(), &newer);
}

}  // namespace
}  // namespace sniper::testing
