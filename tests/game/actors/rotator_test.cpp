/*
 * Turns objects at known rates and compares the yaw with the simulated time. One test covers when
 * spinning begins and that repeated starts do not add up; the other follows the speed as it decays
 * after a stop.
 */
#include "game/actors/rotator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

class RotatorTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    Rotator& MakeRotator(engine::Vec3 speed, bool fromAwake) {
        engine::SceneObject& object = tw.Scene().CreateObject("Rotor");
        // Inactive until speed and flag are set, so that activation sees both.
        object.SetActive(false);
        auto& rotator = object.Add<Rotator>();
        rotator._rotationSpeed = speed;
        rotator._rotateFromAwake = fromAwake;
        object.SetActive(true);
        return rotator;
    }
    /// Degrees turned about the local y axis since the identity, in -180 … 180.
    static float Yaw(const Rotator& rotator) {
        const float yaw = engine::EulerAngles(rotator.GetTransform().LocalRotation()).y;
        return yaw > 180 ? yaw - 360 : yaw;
    }

    TestWorld tw;
};

TEST_F(RotatorTest, SpinsAtItsRateFromCreationOrFromStartAndNeverTwiceAsFast) {
    Rotator& awake = MakeRotator({0, 60, 0}, true);
    Rotator& idle = MakeRotator({0, 60, 0}, false);
    tw.Frames(60);
    // Sixty frames are one second, so 60 degrees per second gives 60.
    EXPECT_NEAR(Yaw(awake), 60, 0.5f);
    EXPECT_EQ(Yaw(idle), 0) << "waits for StartRotating";

    awake.StartRotating();
    awake.StartRotating();
    idle.StartRotating();
    tw.Frames(60);
    // Two routines side by side would have added 120 degrees and ended at 180.
    EXPECT_NEAR(Yaw(awake), 120, 0.5f) << "one spin routine, not two";
    EXPECT_NEAR(Yaw(idle), 60, 0.5f);
}

TEST_F(RotatorTest, StoppedItSpinsDownByTheFrameTimeAndARestartKeepsItWindingDown) {
    Rotator& rotor = MakeRotator({0, 600, 0}, true);
    tw.Frames(1);
    rotor.StopRotating();
    EXPECT_FALSE(rotor._working);
    rotor.StartRotating();
    EXPECT_FALSE(rotor._working) << "a restart does not switch the rotor back on";

    float last = Yaw(rotor);
    // Larger than any turn, so the first frame passes the "ever slower" check.
    float lastTurn = 1e9f;
    for (int frame = 1; frame <= 60; ++frame) {
        tw.Frames(1);
        // Each frame takes a sixtieth off the speed: 600 becomes 590 after one frame and about 219
        // after sixty.
        EXPECT_NEAR(rotor._rotationSpeed.y, 600 * std::pow(1 - kFrame, static_cast<float>(frame)), 0.05f);
        // DeltaAngle takes the short way round, so the jump from 180 to -180 does not look like a
        // backward turn.
        const float turn = engine::DeltaAngle(last, Yaw(rotor));
        EXPECT_GT(turn, 0) << "still turning at frame " << frame;
        EXPECT_LT(turn, lastTurn) << "ever slower";
        last = Yaw(rotor);
        lastTurn = turn;
    }
}

}  // namespace
}  // namespace sniper::testing
