/*
 * Checks scalar helpers for angles, wrapping, stepping, interpolation and damped motion. Most
 * tests are tables of inputs and expected results, chosen around wrap points, zero lengths and
 * overshoot. The damping tests instead feed value and velocity back in frame by frame, as the
 * function keeps its state in the caller's velocity variable.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Shared row for helpers with up to three arguments; the wrapping tables leave c at 0 and don't
// use it.
struct Case3 {
    float a;
    float b;
    float c;
    float expected;
};

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // 10 to 350 is a raw turn of 340, and taking off 360 gives -20. Half turns come out as +180
    // from either side, so the range excludes -180.
    const std::vector<Case> cases = {
        {0, 90, 90},    {0, 270, -90}, {0, 180, 180}, {0, -180, 180}, {180, 0, 180},
        {10, 350, -20}, {350, 10, 20}, {0, 540, 180}, {720, 10, 10},  {-45, 45, 90},
        {0, 0, 0},      {359, 1, 2},   {1, 359, -2},  {0, -1e-9f, 0}, {90, 90 + 1080, 0},
    };
    for (const Case& c : cases) {
        float d = DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Mathf, RepeatAndPingPongWrap) {
    // The tiny negative input is the delicate one: adding 360 to it rounds to 360 in float, which
    // lies outside the half-open range. A zero length gives 0, so the upper bound is checked only
    // for positive lengths.
    const std::vector<Case3> repeat = {{7, 5, 0, 2}, {-1, 5, 0, 4},       {5, 5, 0, 0},    {0, 5, 0, 0},
                                       {3, 0, 0, 0}, {-1e-9f, 360, 0, 0}, {725, 360, 0, 5}};
    for (const Case3& c : repeat) {
        float r = Repeat(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.a << " mod " << c.b;
        if (c.b > 0) {
            EXPECT_LT(r, c.b);
        }
    }
    // The period is twice the length: with length 2, an input of 3 is one past the peak and comes
    // back to 1.
    const std::vector<Case3> pingPong = {{0, 2, 0, 0}, {1, 2, 0, 1}, {2, 2, 0, 2},
                                         {3, 2, 0, 1}, {4, 2, 0, 0}, {-1, 2, 0, 1}};
    for (const Case3& c : pingPong)
        EXPECT_NEAR(PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

TEST(Mathf, MoveTowardsNeverPassesTheTarget) {
    // A negative step moves away from the target, so 0 towards 10 by -2 gives -2.
    const std::vector<Case3> cases = {{0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7},
                                      {5, 5, 1, 5},  {0, 10, -2, -2}, {-1, -4, 2, -3}};
    for (const Case3& c : cases)
        EXPECT_FLOAT_EQ(MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;

    // A step that covers the remaining turn returns the target as passed: 350 towards 10 by 30
    // gives 10, not 370.
    const std::vector<Case3> angles = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 180, 200, 180}, {90, -270, 45, -270}};
    for (const Case3& c : angles)
        EXPECT_FLOAT_EQ(MoveTowardsAngle(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_FLOAT_EQ(Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1);
    EXPECT_FLOAT_EQ(InverseLerp(20, 10, 12), 0.8f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(InverseLerp(5, 5, 7), 0);
    // The result isn't wrapped: half of the 20 degree turn from 350 gives 360, not 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.25f), 5);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 3), 10);
    EXPECT_FLOAT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Clamp01(0.4f), 0.4f);
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with magnitude: 0.5 is accepted at a million, while 0.001 is too much at
    // 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_NEAR(180 * kDeg2Rad, kPi, 1e-6f);
    EXPECT_NEAR(kPi * kRad2Deg, 180, 1e-4f);
}

TEST(MathfSmoothDamp, ConvergesMonotonicallyWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    for (float target : {10.0f, -10.0f}) {
        float value = 0, velocity = 0;
        float previous = value;
        for (int frame = 0; frame < 180; ++frame) {
            value = SmoothDamp(value, target, velocity, 0.3f, kInfinity, dt);
            // Multiplying by the target's sign lets one pair of checks serve both directions: no
            // step back, and no passing the target.
            ASSERT_GE((value - previous) * Sign(target), 0.0f) << "frame " << frame;
            ASSERT_LE((value - target) * Sign(target), 0.0f) << "frame " << frame;
            previous = value;
        }
        EXPECT_NEAR(value, target, 1e-3f);
    }
}

TEST(MathfSmoothDamp, LandsOnTheTargetInsteadOfPassingIt) {
    // At this speed 0.1 s could cover 10 units with the target 1 away. The result must land
    // exactly on it and clear the velocity, or the next call would carry on past.
    float velocity = 100;
    EXPECT_EQ(SmoothDamp(0, 1, velocity, 0.3f, kInfinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfSmoothDamp, MaxSpeedLimitsTheStepAndZeroTimeChangesNothing) {
    const float dt = 1.0f / 60.0f;
    float value = 0, velocity = 0;
    for (int frame = 0; frame < 60; ++frame) {
        float next = SmoothDamp(value, 100, velocity, 0.5f, 4, dt);
        // The 1.05 leaves five percent of slack over the nominal step. After one second the value
        // must still exceed 3, so the limit slows the motion without stalling it.
        EXPECT_LE(next - value, 4 * dt * 1.05f) << "frame " << frame;
        value = next;
    }
    EXPECT_GT(value, 3.0f);
    velocity = 7;
    EXPECT_EQ(SmoothDamp(2, 10, velocity, 0.3f, kInfinity, 0), 2.0f);
    EXPECT_EQ(velocity, 7.0f);
}

}  // namespace
}  // namespace engine
