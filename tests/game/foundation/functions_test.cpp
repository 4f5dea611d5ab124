/*
 * Checks the vector, rotation, scalar and physics helpers of Functions, mostly with small values
 * that can be worked out by hand. Many of them take an Axes mask, and tables run them over the
 * masks, including a value outside the named ones. Only tests that read the log or draw random
 * numbers create a TestWorld; the others are plain calls.
 */
#include "game/foundation/functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Stands for a mask that no named case handles. The tables expect the same results for it as for
// Axes::None.
constexpr Axes kUnknown = static_cast<Axes>(9);

TEST(FunctionsTest, MaskedOperationsTouchOnlyTheSelectedAxes) {
    struct Case {
        Axes axes;
        Vec3 equate;  // (1, 2, 3) with the selected components from (7, 8, 9)
        Vec3 only;    // the selected components of (7, 8, 9)
        Vec3 norm;    // NewNormVector
        Vec3 invert;  // Invert of (1, 2, 3)
        Vec3 clamp;   // (-5, 0.5, 5) clamped to 0 … 1
    };
    // Invert swaps the two components of a pair, so XY turns (1, 2, 3) into (2, 1, 3), and leaves
    // the vector alone for any other mask. NewNormVector gives all ones for None, not zeros.
    const Case cases[] = {
        {Axes::None, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {-5, 0.5f, 5}},
        {Axes::X, {7, 2, 3}, {7, 0, 0}, {1, 0, 0}, {1, 2, 3}, {0, 0.5f, 5}},
        {Axes::Y, {1, 8, 3}, {0, 8, 0}, {0, 1, 0}, {1, 2, 3}, {-5, 0.5f, 5}},
        {Axes::Z, {1, 2, 9}, {0, 0, 9}, {0, 0, 1}, {1, 2, 3}, {-5, 0.5f, 1}},
        {Axes::XY, {7, 8, 3}, {7, 8, 0}, {1, 1, 0}, {2, 1, 3}, {0, 0.5f, 5}},
        {Axes::XZ, {7, 2, 9}, {7, 0, 9}, {1, 0, 1}, {3, 2, 1}, {0, 0.5f, 1}},
        {Axes::YZ, {1, 8, 9}, {0, 8, 9}, {0, 1, 1}, {1, 3, 2}, {-5, 0.5f, 1}},
        {Axes::XYZ, {7, 8, 9}, {7, 8, 9}, {1, 1, 1}, {1, 2, 3}, {0, 0.5f, 1}},
        {kUnknown, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {-5, 0.5f, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axes));
        EXPECT_EQ(Functions::Equate(Vec3{1, 2, 3}, Vec3{7, 8, 9}, c.axes), c.equate);
        EXPECT_EQ(Functions::Equate(Vec3{7, 8, 9}, c.axes), c.only);
        EXPECT_EQ(Functions::NewNormVector(c.axes), c.norm);
        EXPECT_EQ(Functions::Invert(Vec3{1, 2, 3}, c.axes), c.invert);
        EXPECT_EQ(Functions::Clamp(Vec3{-5, 0.5f, 5}, 0, 1, c.axes), c.clamp);
    }
}

TEST(FunctionsTest, RotationEquateNeverTakesW) {
    const engine::Quat a{0.1f, 0.2f, 0.3f, 0.4f};  // w, x, y, z
    const engine::Quat b{0.9f, 0.8f, 0.7f, 0.6f};
    // The components are mixed as they are, without normalising: w and y stay from a, x and z come
    // from b.
    const engine::Quat mixed = Functions::Equate(a, b, Axes::XZ);
    EXPECT_EQ(mixed.w, a.w);
    EXPECT_EQ(mixed.x, b.x);
    EXPECT_EQ(mixed.y, a.y);
    EXPECT_EQ(mixed.z, b.z);
    // With one rotation the unselected components come from identity, hence w = 1 and zeros.
    const engine::Quat fromIdentity = Functions::Equate(b, Axes::Y);
    EXPECT_EQ(fromIdentity.w, 1.0f);
    EXPECT_EQ(fromIdentity.x, 0.0f);
    EXPECT_EQ(fromIdentity.y, b.y);
    EXPECT_EQ(fromIdentity.z, 0.0f);
}

TEST(FunctionsTest, OverlapChecksOnlySelectedAxesInclusively) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{0.5f, 2, -3};
    const Vec3 spread{0.5f, 1, 1};
    struct Case {
        Axes axes;
        bool overlap;
    };
    // The distances are 0.5, 2 and 3 against spreads of 0.5, 1 and 1. X passes because equality
    // counts, Y and Z fail, and a mask that selects nothing has nothing to fail.
    const Case cases[] = {{Axes::None, true}, {Axes::X, true},    {Axes::Y, false},
                          {Axes::XZ, false},  {Axes::XYZ, false}, {kUnknown, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Functions::OverlapVectors(a, b, spread, c.axes), c.overlap) << static_cast<int>(c.axes);
    }
}

TEST(FunctionsTest, ScalarHelpers) {
    // The bounds are given upper first here and lower first in the random test; both orders work,
    // and the ends count as inside.
    EXPECT_TRUE(Functions::IsBetween(5, 10, 0));
    EXPECT_TRUE(Functions::IsBetween(10, 10, 0));
    EXPECT_FALSE(Functions::IsBetween(-0.001f, 10, 0));
    // The points are 0.3 apart and still pass a limit of 0.1, so the limit is not held against the
    // plain distance; the squared one, 0.09, lies below it.
    EXPECT_TRUE(Functions::Approximately(Vec3{0, 0, 0}, Vec3{0.3f, 0, 0}, 0.1f));
    EXPECT_FALSE(Functions::Approximately(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 1.0f));  // strictly below
    // q and -q are the same rotation.
    const engine::Quat q = engine::Euler(10, 20, 30);
    EXPECT_TRUE(Functions::Approximately(q, -q, 1e-5f));
    // The second argument is the exponent: 3 to the power of 4 is 81, and its fourth root is 3
    // again.
    EXPECT_FLOAT_EQ(Functions::SQRT(Functions::SQR(3, 4), 4), 3);
    EXPECT_EQ(Functions::SQR(Vec3{2, 3, 4}, 2), (Vec3{4, 9, 16}));
    // 2 + (4 - 2) * 1.5 = 5, beyond the end value of 4.
    EXPECT_FLOAT_EQ(Functions::CalculateWithPercent(2, 4, 1.5f), 5);  // not clamped
    // Each component divides the second argument: 8 / 2 = 4 and 8 / -4 = -2, while a zero
    // component stays 0.
    EXPECT_EQ(Functions::Reverse(Vec3{2, 0, -4}, 8), (Vec3{4, 0, -2}));
}

TEST(FunctionsTest, ReverseOfZeroLogsAndGivesZero) {
    TestWorld world;
    EXPECT_EQ(Functions::Reverse(0.0f, 5), 0.0f);
    EXPECT_TRUE(world.Log().Contains("0! Calculate exception", engine::LogLevel::Info));
    EXPECT_FLOAT_EQ(Functions::Reverse(4.0f, 2), 0.5f);
}

TEST(FunctionsTest, KinematicSpeedReachesTheGoalInTime) {
    const Vec3 start{1, 2, 3};
    const Vec3 goal{10, -4, 3};
    const Vec3 gravity{0, -9.81f, 0};
    // The start speed has to make up for gravity. For y that is (-4 - 2 + 9.81 * 2 * 2 / 2) / 2 =
    // 6.81, and for x it is 9 / 2 = 4.5.
    const Vec3 speed = Functions::KinematicMovementSpeed(goal, start, gravity, 2.0f);
    const Vec3 landed = Functions::KinematicMovementHeight(start, speed, gravity, 2.0f);
    EXPECT_NEAR(landed.x, goal.x, 1e-4f);
    EXPECT_NEAR(landed.y, goal.y, 1e-4f);
    EXPECT_NEAR(landed.z, goal.z, 1e-4f);
}

TEST(FunctionsTest, CenterOfMassWeighsPositions) {
    const std::vector<float> masses{1, 3};
    const std::vector<Vec3> positions{{0, 0, 0}, {4, 0, 0}};
    // (1 * 0 + 3 * 4) / (1 + 3) = 3.
    EXPECT_EQ(Functions::CenterOfMass(masses, positions), (Vec3{3, 0, 0}));
    // A position list shorter than the masses, and no mass at all, stay finite.
    const std::vector<float> more{1, 3, 5};
    // The mass of 5 has no position and is left out of the total as well; counting it there would
    // give 12 / 9.
    EXPECT_EQ(Functions::CenterOfMass(more, positions), (Vec3{3, 0, 0}));
    const std::vector<float> none{0, 0};
    EXPECT_EQ(Functions::CenterOfMass(none, positions), (Vec3{0, 0, 0}));
}

TEST(FunctionsTest, RandomSpreadKeepsUnselectedAxesAtTheLowerBound) {
    TestWorld world;
    const Vec3 relative{10, 20, 30};
    const Vec3 spreading{1, 2, 3};
    // The draws are random, so each bound is tried many times. Only y is exact: it is not selected
    // and stays at 20 - 2 = 18.
    for (int i = 0; i < 50; ++i) {
        const Vec3 v = Functions::RandomSpreadRelatively(relative, spreading, Axes::XZ);
        EXPECT_TRUE(Functions::IsBetween(v.x, 9, 11));
        EXPECT_EQ(v.y, 18);
        EXPECT_TRUE(Functions::IsBetween(v.z, 27, 33));
        // Bounds in either order.
        const Vec3 r = Functions::RandomVector(Vec3{5, 0, 0}, Vec3{-5, 0, 0}, Axes::X);
        EXPECT_TRUE(Functions::IsBetween(r.x, -5, 5));
        EXPECT_TRUE(Functions::IsBetween(Functions::RandomSpreadRelatively(1.0f, 0.5f), 0.5f, 1.5f));
    }
}

}  // namespace
}  // namespace sniper::testing
