#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

struct Sample {
    float t;
    float expected;
};

void ExpectSamples(const Curve& curve, const std::vector<Sample>& samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
}

TEST(Curve, EmptyAndSingleKeyCurves) {
    ExpectSamples(Curve(), {{-1, 0}, {0, 0}, {5, 0}});
    Curve one;
    one.AddKey(2, 7);
    ExpectSamples(one, {{-10, 7}, {2, 7}, {10, 7}});
}

TEST(Curve, LinearAndEaseInOutFactories) {
    ExpectSamples(Curve::Linear(0, 0, 2, 10),
                  {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}, {3, 10}});
    ExpectSamples(Curve::Linear(1, 4, 3, 0), {{2, 2}, {2.5f, 1}});
    // Flat tangents give 3s² − 2s³ between the keys.
    ExpectSamples(Curve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    ExpectSamples(Curve::EaseInOut(2, 10, 4, 20), {{1, 10}, {3, 15}, {2.5f, 11.5625f}, {5, 20}});
}

TEST(Curve, HermiteUsesTangentsScaledBySpan) {
    // s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125, span 2:
    // 0.125 * 2 * 2 + 0.5 * 1 = 1.0 (ignoring the span would give 0.75).
    Curve curve({{0, 0, 0, 2}, {2, 1, 0, 0}});
    ExpectSamples(curve, {{1, 1.0f}});
    // s = 0.25 with tangents at both ends: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
    Curve both({{0, 1, 0, -1}, {4, 3, 2, 0}});
    ExpectSamples(both, {{1, 0.84375f + 0.140625f * 4 * -1 + 0.15625f * 3 + -0.046875f * 4 * 2}});
}

TEST(Curve, KeysStaySortedAndAreHitExactly) {
    Curve curve;
    curve.AddKey(2, 5);
    EXPECT_EQ(curve.AddKey(0, 1), 0);
    EXPECT_EQ(curve.AddKey(1, -3), 1);
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[2].time, 2);
    ExpectSamples(curve, {{0, 1}, {1, -3}, {2, 5}});
    Curve fromList({{3, 9}, {1, 4}, {2, 6}});
    EXPECT_EQ(fromList.Keys().front().time, 1);
    EXPECT_EQ(fromList.Keys().back().time, 3);
}

TEST(Curve, SteppedAndCoincidentKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    Curve stepped({{0, 1, 0, inf}, {1, 5, 0, 0}});
    ExpectSamples(stepped, {{0.5f, 1}, {0.99f, 1}, {1, 5}});
    // Two keys at one time make a jump; the later key holds from that time on.
    Curve jump({{0, 0}, {1, 0}, {1, 10}, {2, 10}});
    ExpectSamples(jump, {{0.5f, 0}, {1, 10}, {1.5f, 10}});
}

}  // namespace
}  // namespace engine
