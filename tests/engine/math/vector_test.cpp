/*
 * Checks the vector helpers against results worked out by hand, in tables or single lines. Zero
 * vectors come up repeatedly, because they have no direction and the helpers must answer without
 * dividing by their length. SmoothDamp is tested as a run of calls, with one velocity variable
 * passed along from frame to frame.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using test::VecNear;

TEST(VectorMoveTowards, StepsStraightAndStopsOnTarget) {
    struct Case {
        Vec3 current;
        Vec3 target;
        float maxDistance;
        Vec3 expected;
    };
    // In the second case the distance is 5, so a step of 2.5 goes half way to (1.5, 2, 0). With
    // the target already reached the distance is 0 and no direction exists.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},  // no overshoot
        {{1, 1, 1}, {1, 1, 1}, 2, {1, 1, 1}},
        {{0, 0, 0}, {10, 0, 0}, -1, {-1, 0, 0}},  // a negative step backs away
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VecNear(MoveTowards(c.current, c.target, c.maxDistance), c.expected));
    EXPECT_EQ(MoveTowards(Vec2(0, 0), Vec2(0, 10), 4), Vec2(0, 4));
    EXPECT_EQ(MoveTowards(Vec2(0, 0), Vec2(0, 10), 40), Vec2(0, 10));
}

TEST(VectorAngle, UnsignedAndSignedAngles) {
    struct Case {
        Vec3 from;
        Vec3 to;
        float expected;
    };
    // The last angle is 1e-4 radians. Its cosine rounds to 1 in float, so a plain arc cosine would
    // give 0 and fail.
    const std::vector<Case> cases = {
        {axis::Forward, axis::Right, 90},
        {axis::Forward, -axis::Forward, 180},
        {{2, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 0}, axis::Up, 0},
        {axis::Up, {0, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295780f},  // nearly parallel stays accurate
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-5f) << c.expected;

    // Swapping the two vectors or flipping the axis changes the sign. In 2D the counter-clockwise
    // turn is positive.
    EXPECT_NEAR(SignedAngle(axis::Forward, axis::Right, axis::Up), 90, 1e-5f);
    EXPECT_NEAR(SignedAngle(axis::Right, axis::Forward, axis::Up), -90, 1e-5f);
    EXPECT_NEAR(SignedAngle(axis::Forward, axis::Right, -axis::Up), -90, 1e-5f);
    EXPECT_NEAR(SignedAngle(Vec2(1, 0), Vec2(0, 1)), 90, 1e-5f);
    EXPECT_NEAR(SignedAngle(Vec2(1, 0), Vec2(1, -1)), -45, 1e-5f);
    EXPECT_NEAR(Angle(Vec2(1, 0), Vec2(-1, -1)), 135, 1e-4f);
}

TEST(VectorAngle, SignedAngleAgreesWithTurningAboutTheAxis) {
    const Vec3 axis = Normalized(Vec3(1, 2, -1));
    // The start must be perpendicular to the axis; otherwise a turn by some angle would move the
    // vector by less than that angle.
    const Vec3 from = Normalized(Cross(axis, Vec3(0, 0, 1)));
    // The angles stay within 180 either way, as a signed angle cannot tell 190 from -170.
    for (float degrees : {-170.0f, -90.0f, -10.0f, 5.0f, 60.0f, 179.0f}) {
        Vec3 to = AngleAxis(degrees, axis) * from;
        EXPECT_NEAR(SignedAngle(from, to, axis), degrees, 1e-3f);
    }
}

TEST(VectorHelpers, NormaliseClampProjectReflect) {
    EXPECT_EQ(Normalized(Vec3(0.0f)), Vec3(0.0f));
    EXPECT_EQ(Normalized(Vec2(0.0f)), Vec2(0.0f));
    EXPECT_TRUE(VecNear(Normalized(Vec3(0, 3, 4)), Vec3(0, 0.6f, 0.8f)));
    EXPECT_TRUE(VecNear(ClampMagnitude(Vec3(0, 3, 4), 2.5f), Vec3(0, 1.5f, 2)));
    EXPECT_EQ(ClampMagnitude(Vec3(0, 3, 4), 6), Vec3(0, 3, 4));
    // The direction need not have unit length: the dot product 15 over the squared length 25 is
    // 0.6, and 0.6 times 5 gives 3.
    EXPECT_TRUE(VecNear(Project(Vec3(2, 3, 4), Vec3(0, 5, 0)), Vec3(0, 3, 0)));
    EXPECT_EQ(Project(Vec3(2, 3, 4), Vec3(0.0f)), Vec3(0.0f));
    EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(2, 3, 4), Vec3(0, 5, 0)), Vec3(2, 0, 4)));
    EXPECT_TRUE(VecNear(Reflect(Vec3(1, -1, 0), axis::Up), Vec3(1, 1, 0)));
    EXPECT_EQ(Reflect(Vec2(1, -2), Vec2(0, 1)), Vec2(1, 2));
    EXPECT_EQ(Scale(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(4, 10, 18));
    EXPECT_FLOAT_EQ(Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vec3(1, 2, 2)), 9);
    // Fixes the operand order; swapping the two would give -Right.
    EXPECT_EQ(Cross(axis::Up, axis::Forward), axis::Right);
}

TEST(VectorLerp, ClampsTUnlessUnclamped) {
    const Vec3 a(0, 0, 0), b(10, 20, 0);
    EXPECT_EQ(Lerp(a, b, 0.5f), Vec3(5, 10, 0));
    EXPECT_EQ(Lerp(a, b, 2), b);
    EXPECT_EQ(Lerp(a, b, -1), a);
    EXPECT_EQ(LerpUnclamped(a, b, 2), Vec3(20, 40, 0));
    EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, 4), 1.5f), Vec2(4, 4));
}

TEST(VectorSlerp, TurnsTheDirectionAndBlendsTheLength) {
    EXPECT_TRUE(VecNear(Slerp(axis::Forward, axis::Right, 0.5f), Normalized(Vec3(1, 0, 1))));
    // Direction and length blend apart: half way is 45 degrees round, with length 3 between 2 and
    // 4.
    EXPECT_TRUE(
        VecNear(Slerp(axis::Forward * 2.0f, axis::Right * 4.0f, 0.5f), Normalized(Vec3(1, 0, 1)) * 3.0f));
    EXPECT_TRUE(VecNear(Slerp(axis::Forward, axis::Right, 0), axis::Forward));
    EXPECT_TRUE(VecNear(Slerp(axis::Forward, axis::Right, 7), axis::Right));
    // Opposite directions go round, never through zero.
    Vec3 half = Slerp(axis::Forward, -axis::Forward, 0.5f);
    EXPECT_NEAR(Magnitude(half), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(half, axis::Forward), 0.0f, 1e-5f);
    // A second opposite pair along another axis, since a fixed fallback axis could work for
    // Forward and yet be parallel to Up.
    Vec3 upHalf = Slerp(axis::Up, -axis::Up, 0.5f);
    EXPECT_NEAR(Magnitude(upHalf), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(upHalf, axis::Up), 0.0f, 1e-5f);
}

TEST(VectorSmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
    const Vec3 target(10, -5, 2);
    Vec3 position(0.0f), velocity(0.0f);
    const float dt = 1.0f / 60.0f;
    float previousDistance = Distance(position, target);
    // 180 frames are 3 s, ten times the smoothing time of 0.3, which leaves ample time to settle.
    for (int frame = 0; frame < 180; ++frame) {
        position = SmoothDamp(position, target, velocity, 0.3f, kInfinity, dt);
        float distance = Distance(position, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        // Still on the segment from the start: the spring never passes the target.
        ASSERT_GE(Dot(target - position, target), -1e-4f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_LT(previousDistance, 1e-3f);

    Vec3 slow(0.0f), slowVelocity(0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        // The target is over 11 units away, so the limit of 2 per second governs: about 0.033 a
        // frame, with 5 percent of slack.
        Vec3 next = SmoothDamp(slow, target, slowVelocity, 0.3f, 2.0f, dt);
        EXPECT_LE(Distance(slow, next), 2.0f * dt * 1.05f) << "frame " << frame;
        slow = next;
    }

    Vec2 flat(0.0f), flatVelocity(0.0f);
    for (int frame = 0; frame < 180; ++frame)
        flat = SmoothDamp(flat, Vec2(3, 4), flatVelocity, 0.3f, kInfinity, dt);
    EXPECT_LT(Distance(flat, Vec2(3, 4)), 1e-3f);
}

}  // namespace
}  // namespace engine
