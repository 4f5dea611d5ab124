/*
 * Checks that a seed fixes the whole sequence, that ranges keep to their bounds, and that sphere
 * and circle draws are centred and stay within the unit radius. Separate Random objects do not
 * disturb each other. The statistical tests also use fixed seeds, so they give the same result on
 * each run.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// A mix of every kind of draw, so a change to any conversion shows up.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    // One round adds 8 floats, so 160 in all. The order of the calls is part of the result, as
    // they draw on one sequence.
    for (int i = 0; i < 20; ++i) {
        out.push_back(random.Value());
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(random.Range(0, 100)));
        Vec3 p = random.InsideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
        Vec2 c = random.InsideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    // Seeding again must drop the position reached by the first run, not carry on from it.
    a.Seed(42);
    EXPECT_EQ(Draws(a), first);
}

TEST(Random, SequenceIsFixedForASeed) {
    // Saved replays and the determinism test depend on these staying the same on every machine.
    Random random(12345);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(random.Range(0, 1000));
    EXPECT_EQ(ints, (std::vector<int>{346, 521, 285, 954, 996, 45}));
    random.Seed(7);
    EXPECT_FLOAT_EQ(random.Value(), 0.754385352f);
}

TEST(Random, IntRangeExcludesTheUpperBound) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Int arguments pick the overload that leaves out the upper bound; the float one accepts
        // both ends.
        int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(random.Range(5, -3), 5);
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, which does not fit in an int, so subtracting the bounds as
        // ints would overflow.
        int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random random(2);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = random.Range(1.5f, 2.5f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 2.5f);
        float r = random.Range(3.0f, -3.0f);  // reversed bounds
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, 3.0f);
        float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SpherePointsAreUniformAndInside) {
    Random random(3);
    // With 4000 draws the mean of a centred distribution strays by about 1 / sqrt(4000), or 0.016,
    // well under the 0.05 limit.
    const int count = 4000;
    Vec3 insideSum(0.0f), onSum(0.0f);
    Vec2 circleSum(0.0f);
    for (int i = 0; i < count; ++i) {
        Vec3 inside = random.InsideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        Vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        Vec2 circle = random.InsideUnitCircle();
        ASSERT_LE(glm::length(circle), 1.0f + 1e-6f);
        Quat q = random.Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        insideSum += inside;
        onSum += on;
        circleSum += circle;
    }
    // Centred: a draw biased to one side or one octant would move the mean well past this.
    EXPECT_LT(glm::length(insideSum / float(count)), 0.05f);
    EXPECT_LT(glm::length(onSum / float(count)), 0.05f);
    EXPECT_LT(glm::length(circleSum / float(count)), 0.05f);
}

}  // namespace
}  // namespace engine
