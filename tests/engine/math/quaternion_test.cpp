/*
 * Pins down the sign, turn order and range conventions of the rotation functions, then their
 * results at the hard spots: gimbal lock, parallel or zero directions, negated quaternions and
 * tiny angles. Many tests loop over a table of cases, comparing rotations with SameRotation and
 * vectors with VecNear. Expected rotations are mostly written with Euler, whose axes and order the
 * first two tests fix against plain axis vectors, so a failure there explains failures further
 * down. The tests share no state and can run in any order.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vector.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using test::SameRotation;
using test::VecNear;

// The range is half open, so a full turn has to read as 0. The hard input is a tiny negative
// angle: -1e-6 + 360 rounds to exactly 360 in float, which the second check rejects.
void ExpectEulerInRange(const Vec3& e) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f) << "component " << i;
        EXPECT_LT(e[i], 360.0f) << "component " << i;
    }
}

TEST(QuaternionConventions, PositivePitchLooksDownAndPositiveYawTurnsRight) {
    // The same two turns are made through AngleAxis, Euler and Rotate, so the ways to build and to
    // apply a rotation must agree on sign.
    EXPECT_TRUE(VecNear(AngleAxis(90, axis::Right) * axis::Forward, -axis::Up));
    EXPECT_TRUE(VecNear(AngleAxis(90, axis::Up) * axis::Forward, axis::Right));
    EXPECT_TRUE(VecNear(Euler(90, 0, 0) * axis::Forward, -axis::Up));
    EXPECT_TRUE(VecNear(Euler(0, 90, 0) * axis::Forward, axis::Right));
    EXPECT_TRUE(VecNear(Rotate(Euler(0, 90, 0), axis::Forward), axis::Right));
}

TEST(QuaternionConventions, EulerAppliesRollThenPitchThenYaw) {
    // Each case gives a different answer for any other order of the three turns.
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // In the first case yaw before roll would take Right to -Forward, where the roll leaves it,
    // instead of Up.
    const std::vector<Case> cases = {
        {{0, 90, 90}, axis::Right, axis::Up},       // roll takes Right to Up, yaw keeps it
        {{90, 90, 0}, axis::Forward, -axis::Up},    // pitch takes Forward down, yaw keeps it
        {{90, 0, 90}, axis::Right, axis::Forward},  // roll to Up, then pitch tips Up forward
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(Euler(c.euler) * c.input, c.expected))
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST(EulerAngles, ReadsBackWrappedAnglesAwayFromGimbalLock) {
    struct Case {
        Vec3 input;
        Vec3 expected;
    };
    // Whole turns drop out and negatives wrap: 390 reads as 30, 725 as 5 and -30 as 330.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{390, 725, -360}, {30, 5, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        // A pitch past the vertical reads as the mirrored pitch with yaw and roll turned half way.
        {{120, 0, 0}, {60, 180, 180}},
        {{89.9f, 10, 20}, {89.9f, 10, 20}},
    };
    for (const Case& c : cases) {
        Vec3 read = EulerAngles(Euler(c.input));
        // Compared as plain numbers, not as rotations, so the choice among equal triples is tested
        // too: 60, 180, 180 must come back and not 120, 0, 0.
        EXPECT_TRUE(VecNear(read, c.expected, 2e-3f)) << c.input.x << " " << c.input.y << " " << c.input.z;
    }
}

// With the view vertical, many yaw and roll pairs give one and the same rotation. The reading
// settles on a roll of 0 and puts the whole remaining turn into yaw.
TEST(EulerAngles, StraightUpOrDownReadsRollAsZero) {
    struct Case {
        Vec3 input;
        Vec3 expected;
    };
    // The last case needs both rules at once: -90 wraps to 270, and a yaw of 0 plus a roll of 45
    // reads as a yaw of 45.
    const std::vector<Case> cases = {
        // Looking straight down, yaw and roll turn about the same world axis: yaw - roll remains.
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        // Looking straight up the two add.
        {{270, 30, 20}, {270, 50, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        Vec3 read = EulerAngles(Euler(c.input));
        EXPECT_TRUE(VecNear(read, c.expected, 2e-3f)) << c.input.x << " " << c.input.y << " " << c.input.z;
    }
}

TEST(EulerAngles, RoundTripReproducesTheRotation) {
    // The pitches crowd to within 0.0005 degrees of the vertical, where yaw and roll stop being
    // separable. 450 and 810 are 90 again after whole turns.
    const float pitches[] = {0,       45,       -45,      89,     89.9f,     89.999f,   89.9995f,
                             90,      90.0005f, 90.001f,  90.01f, 91,        135,       180,
                             225,     269.9f,   269.999f, 270,    270.0005f, 270.01f,   -90,
                             -89.99f, -90.01f,  450,      810,    -1e-6f,    359.9999f, 1000};
    const float yaws[] = {0, 33, -170, 359.9f, 400, -720.5f};
    const float rolls[] = {0, 17, -123, 725, 180};
    for (float pitch : pitches) {
        for (float yaw : yaws) {
            for (float roll : rolls) {
                Quat q = Euler(pitch, yaw, roll);
                Vec3 read = EulerAngles(q);
                // Stands before the checks so that a failure inside ExpectEulerInRange also names
                // the angles that caused it.
                SCOPED_TRACE(testing::Message() << "euler " << pitch << " " << yaw << " " << roll << " read "
                                                << read.x << " " << read.y << " " << read.z);
                ExpectEulerInRange(read);
                // The angles may differ from the input, but the rotation may not. A yaw of 400
                // reads as 40, whose half angle is 20 instead of 200 degrees, so the components
                // change sign and a plain comparison would fail.
                EXPECT_TRUE(SameRotation(Euler(read), q, 1e-5f));
            }
        }
    }
}

TEST(EulerAngles, UnnormalisedInputReadsLikeItsUnitQuaternion) {
    Quat q = Euler(20, 40, 60);
    // Formulas for reading angles are quadratic in the components, so a factor of 3 would grow
    // their terms by 9 unless the length is divided out.
    EXPECT_TRUE(VecNear(EulerAngles(q * 3.0f), EulerAngles(q), 1e-3f));
}

TEST(LookRotation, MatchesHandComputedAngles) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 expectedEuler;
    };
    // A forward that drops by 45 degrees gives a positive pitch and one that climbs gives 315, in
    // line with the pitch convention. With Right as up, the roll is 270 because a roll of 90 would
    // carry Up to -Right.
    const std::vector<Case> cases = {
        {axis::Forward, axis::Up, {0, 0, 0}},
        {axis::Right, axis::Up, {0, 90, 0}},
        {-axis::Right, axis::Up, {0, 270, 0}},
        {-axis::Forward, axis::Up, {0, 180, 0}},
        {{0, -1, 1}, axis::Up, {45, 0, 0}},
        {{0, 1, 1}, axis::Up, {315, 0, 0}},
        {{1, 0, 1}, axis::Up, {0, 45, 0}},
        {{5, 0, 0}, {0, 3, 0}, {0, 90, 0}},  // lengths do not matter
        {axis::Forward, axis::Right, {0, 0, 270}},
        // Straight down or up: up is parallel to forward, so the shortest turn from +Z is used.
        {-axis::Up, axis::Up, {90, 0, 0}},
        {axis::Up, axis::Up, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        Quat q = LookRotation(c.forward, c.up);
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << " " << c.forward.y << " " << c.forward.z);
        // Length is checked apart from direction, since a quaternion off unit length distorts the
        // vectors it turns.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(VecNear(q * axis::Forward, Normalized(c.forward)));
        EXPECT_TRUE(SameRotation(q, Euler(c.expectedEuler)));
    }
}

// Forward is met exactly and up gives way. For forward (0, 0, 1) and up (0, 1, 1) the forward part
// of up is dropped, which leaves (0, 1, 0).
TEST(LookRotation, UpStaysAsCloseAsPossibleToTheGivenUp) {
    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    const std::vector<Case> cases = {{{1, 0, 1}, {0, 1, 0.5f}},
                                     {{0.3f, -0.8f, 0.2f}, {0, 1, 0}},
                                     {{-2, 1, 4}, {1, 1, 0}},
                                     {{0, 0, 1}, {0, 1, 1}}};
    for (const Case& c : cases) {
        Quat q = LookRotation(c.forward, c.up);
        Vec3 f = Normalized(c.forward);
        Vec3 up = q * axis::Up;
        EXPECT_TRUE(VecNear(q * axis::Forward, f));
        EXPECT_NEAR(Dot(up, f), 0.0f, 1e-5f);
        // In the plane of forward and the wanted up, on the wanted side.
        EXPECT_NEAR(Dot(up, Normalized(Cross(f, c.up))), 0.0f, 1e-5f);
        // Without this sign check a result rolled by half a turn would pass the checks above.
        EXPECT_GT(Dot(up, c.up), 0.0f);
    }
}

TEST(LookRotation, DegenerateInputsStillGiveValidRotations) {
    EXPECT_TRUE(SameRotation(LookRotation(Vec3(0.0f)), kIdentity));
    // Up along forward, zero, and against forward: the cross product of the two is zero each time,
    // so no roll is defined and only length and forward can be checked.
    for (Vec3 up : {Vec3(2, 0, 0), Vec3(0.0f), Vec3(-1, 0, 0)}) {
        Quat q = LookRotation(axis::Right, up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(VecNear(q * axis::Forward, axis::Right));
    }
}

TEST(FromToRotation, TakesFromOntoToByTheShortestTurn) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    // Exactly opposite pairs have a zero cross product and need some other perpendicular axis. The
    // last two pairs are almost opposite, where the cross product is tiny but still decides the
    // axis.
    const std::vector<Case> cases = {
        {axis::Forward, axis::Right}, {axis::Forward, axis::Forward}, {axis::Forward, -axis::Forward},
        {axis::Up, -axis::Up},        {axis::Right, -axis::Right},    {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 2}, {1e-4f, 0, -1}},  {{1, 1, 0}, {-1, -1, 1e-5f}},
    };
    for (const Case& c : cases) {
        Quat q = FromToRotation(c.from, c.to);
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << " " << c.to.y << " " << c.to.z);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(VecNear(q * Normalized(c.from), Normalized(c.to), 2e-5f));
        // A rotation could also reach the target with an added twist about it, which passes the
        // check above. Equal angles rule that out.
        EXPECT_NEAR(Angle(kIdentity, q), Angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction to turn from, so the answer is no turn.
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3(0.0f), axis::Up), kIdentity));
}

TEST(QuaternionAngle, MeasuresTheShorterTurnBetweenRotations) {
    struct Case {
        Quat a;
        Quat b;
        float expected;
    };
    // The last case rules out a plain arc cosine: the cosine of half of 0.01 degrees rounds to 1
    // in float, which would read as an angle of 0.
    const std::vector<Case> cases = {
        {kIdentity, kIdentity, 0},
        {kIdentity, Euler(0, 90, 0), 90},
        {kIdentity, -Euler(0, 90, 0), 90},  // -q is the same rotation
        {kIdentity, Euler(0, 270, 0), 90},
        {kIdentity, Euler(0, 180, 0), 180},
        {Euler(10, 0, 0), Euler(40, 0, 0), 30},
        {Euler(0, 30, 0), Euler(0, 30, 0) * Euler(0, 0, 0.01f), 0.01f},  // tiny angles stay exact
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, 2e-4f) << c.expected;
}

TEST(RotateTowards, StepsByAtMostTheLimitAndStopsOnTarget) {
    const Quat from = Euler(0, 0, 0);
    const Quat target = Euler(30, 90, 0);
    const float total = Angle(from, target);
    Quat q = from;
    float previousRemaining = total;
    int steps = 0;
    // The loop ends on exact equality, so the last step must return the target itself and not a
    // close value. The cap of 100 keeps a failure from looping for ever.
    while (q != target && steps < 100) {
        Quat next = RotateTowards(q, target, 25);
        EXPECT_LE(Angle(q, next), 25.0f + 1e-3f);
        float remaining = Angle(next, target);
        EXPECT_LT(remaining, previousRemaining);
        EXPECT_LE(Angle(from, next), total + 1e-3f);  // never beyond the target
        previousRemaining = remaining;
        q = next;
        ++steps;
    }
    // The total is about 93.8 degrees, so three steps of 25 and a last one of about 18.8 make 4.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 25)));
    EXPECT_EQ(RotateTowards(q, target, 25), target);
}

TEST(RotateTowards, FollowsTheShortPathToANegatedTarget) {
    // Blending straight towards the negated quaternion would go 270 degrees the other way round,
    // and the first step would be a yaw of -30.
    Quat q = RotateTowards(kIdentity, -Euler(0, 90, 0), 30);
    EXPECT_TRUE(SameRotation(q, Euler(0, 30, 0)));
    // The limit of 30 exceeds the 10 degrees left, so the target comes back exactly.
    EXPECT_EQ(RotateTowards(kIdentity, Euler(0, 10, 0), 30), Euler(0, 10, 0));
}

// Both blends hold t between 0 and 1, so a caller whose t overshoots rests on an end rotation and
// does not turn past it.
TEST(Slerp, HitsTheEndpointsAndClampsT) {
    const Quat a = Euler(10, 20, 30);
    const Quat b = Euler(-40, 100, 5);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Lerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Lerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Lerp(a, b, 5), b));
}

TEST(Slerp, TurnsEvenlyAlongTheShortestPath) {
    const Quat yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(kIdentity, yaw90, 0.5f), Euler(0, 45, 0)));
    // Turning evenly means a quarter of t gives a quarter of the angle.
    EXPECT_TRUE(SameRotation(Slerp(kIdentity, yaw90, 0.25f), Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Slerp(kIdentity, -yaw90, 0.5f), Euler(0, 45, 0)));
    // Unclamped, t = 2 carries on at the same rate: twice 90 is 180.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentity, yaw90, 2), Euler(0, 180, 0)));
    // At so small an angle the sine that slerp weights divide by is close to zero, so this guards
    // the near-parallel case.
    EXPECT_TRUE(SameRotation(Slerp(kIdentity, Euler(0, 0.01f, 0), 0.5f), Euler(0, 0.005f, 0)));
}

TEST(Lerp, IsNormalisedAndTakesTheShortestPath) {
    const Quat yaw90 = Euler(0, 90, 0);
    // A straight blend cuts the corner: at t = 0.5 its length is about 0.924 before it is
    // normalised.
    for (float t : {0.1f, 0.3f, 0.5f, 0.9f})
        EXPECT_NEAR(glm::length(Lerp(kIdentity, yaw90, t)), 1.0f, 1e-6f);
    // Only the midpoint is held to an exact angle. Symmetry puts it at 45, while at other t
    // between the ends a normalised blend does not turn evenly.
    EXPECT_TRUE(SameRotation(Lerp(kIdentity, yaw90, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Lerp(kIdentity, -yaw90, 0.5f), Euler(0, 45, 0)));
}

TEST(QuaternionBasics, InverseUndoesAndDegenerateInputsGiveIdentity) {
    const Quat q = Euler(25, -70, 130);
    const Vec3 v(1, -2, 3);
    EXPECT_TRUE(VecNear(Rotate(Inverse(q), Rotate(q, v)), v));
    EXPECT_TRUE(SameRotation(Inverse(q) * q, kIdentity));
    // Dividing by a zero length would give NaN, so zero input has to fall back to the identity.
    EXPECT_EQ(Normalized(Quat(0, 0, 0, 0)), kIdentity);
    EXPECT_NEAR(glm::length(Normalized(Quat(2, 1, 0, 3))), 1.0f, 1e-6f);
    EXPECT_EQ(AngleAxis(45, Vec3(0.0f)), kIdentity);
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3(0, 7, 0)), Euler(0, 45, 0)));
    // q and -q turn vectors alike yet have a dot product of -1, which is why shortest-path code
    // must look at its sign.
    EXPECT_NEAR(Dot(q, -q), -1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
