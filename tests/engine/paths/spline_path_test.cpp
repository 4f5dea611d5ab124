// The curve itself: through its points, measured in world units wherever its object stands, with
// unit tangents along the direction of travel, and its outline drawn for developers.

#include "engine/paths/spline_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/paths/path_debug_lines.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Uneven spacing on purpose: spans from half a unit to twelve, with sharp and gentle turns.
const std::vector<Vec3> kUneven = {{0, 0, 0}, {0.5f, 0, 0.2f}, {4, 1, 3}, {4.3f, 1, 3.1f}, {-8, 0, 6}};

class SplinePathTest : public ::testing::Test {
protected:
    // Each call makes a new object and leaves the earlier ones in the scene, so the returned
    // reference stays usable next to later paths. The fields are plain data set before the path is
    // first asked for anything.
    engine::SplinePath& Path(std::vector<Vec3> points, bool closed = false) {
        auto& path = tw.Scene().CreateObject("Path").Add<engine::SplinePath>();
        path.points = std::move(points);
        path.closed = closed;
        return path;
    }
    /// The nearest the curve comes to `point`, from fine samples along the arc.
    static float Nearest(const engine::SplinePath& path, Vec3 point) {
        // There are 20001 samples, both ends included. The straight spans of kUneven add up to
        // about 18 units, so neighbouring samples lie roughly 0.001 apart, well inside the 2e-3
        // the callers allow. A much longer curve would need more samples or a looser tolerance.
        constexpr int kSamples = 20000;
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i <= kSamples; ++i) {
            const Vec3 at = path.PositionAt(path.Length() * static_cast<float>(i) / kSamples);
            // The argument order matters for bad samples: std::min returns its first argument when
            // the second is NaN, so a NaN position leaves the best so far untouched. If every
            // sample were NaN, the result would stay at the largest float and the caller's check
            // would fail.
            best = std::min(best, glm::length(at - point));
        }
        return best;
    }

    TestWorld tw;
};

TEST_F(SplinePathTest, PassesThroughEveryPointWhereverItsObjectStands) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool closed;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // The repeated point makes a span of zero length, where dividing by the span's length would
    // give no finite number. The stretched case uses an uneven scale, so a length measured in
    // local space could not simply be multiplied by one factor.
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {3, 0, 4}}, false, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"uneven open", kUneven, false, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"uneven closed", kUneven, true, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved, turned and stretched", kUneven, false, {10, -2, 5}, {0, 90, 30}, {2, 1, 0.5f}},
        {"repeated point",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 3}},
         false,
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SplinePath& path = Path(c.points, c.closed);
        engine::Transform& transform = path.GetTransform();
        transform.SetPose(c.position, engine::Euler(c.euler));
        transform.SetLocalScale(c.scale);
        // A failed ASSERT ends the whole test, not just this case, so the sampling below does not
        // run on a path without any length.
        ASSERT_TRUE(path.IsValid());
        ASSERT_GT(path.Length(), 0);
        for (const Vec3& local : c.points)
            EXPECT_LT(Nearest(path, transform.TransformPoint(local)), 2e-3f);
        const Vec3 first = transform.TransformPoint(c.points.front());
        // A closed path ends where it began, at its first point; an open one ends at its last.
        const Vec3 end = transform.TransformPoint(c.closed ? c.points.front() : c.points.back());
        EXPECT_LT(glm::length(path.PositionAt(0) - first), 1e-4f);
        EXPECT_LT(glm::length(path.PositionAt(path.Length()) - end), 1e-3f);
    }
}

TEST_F(SplinePathTest, MeasuresWorldUnitsAlongTheArc) {
    // Collinear points: the arc is the straight line, whatever the spacing.
    engine::SplinePath& path = Path({{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {7.5f, 0, 0}});
    EXPECT_NEAR(path.Length(), 7.5f, 1e-3f);
    EXPECT_NEAR(path.PositionAt(5).x, 5, 1e-3f);
    EXPECT_NEAR(path.PositionAt(-3).x, 0, 1e-6f) << "clamped before the start";
    EXPECT_NEAR(path.PositionAt(100).x, 7.5f, 1e-3f) << "clamped past the end";

    // The object's scale stretches the arc; a move afterwards is picked up without a call.
    path.GetTransform().SetLocalScale({2, 2, 2});
    // Doubling the scale turns 7.5 units into 15, and the tolerance doubles with it.
    EXPECT_NEAR(path.Length(), 15, 2e-3f);
    path.GetTransform().SetPosition({0, 3, 0});
    EXPECT_NEAR(path.PositionAt(0).y, 3, 1e-5f);

    // A quarter circle of radius 10 through five points.
    std::vector<Vec3> arc;
    // The five points stand at 0, 22.5, 45, 67.5 and 90 degrees. The true arc is about 15.71 long,
    // while four straight chords make only about 15.61, so the tolerance of 0.05 fails a path that
    // merely joins its points with straight lines.
    for (int i = 0; i <= 4; ++i) {
        const float angle = static_cast<float>(i) / 4 * 3.14159265f / 2;
        arc.push_back({10 * std::cos(angle), 0, 10 * std::sin(angle)});
    }
    EXPECT_NEAR(Path(arc).Length(), 10 * 3.14159265f / 2, 0.05f);
}

TEST_F(SplinePathTest, TangentIsAUnitVectorAlongTheDirectionOfTravel) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        engine::SplinePath& path = Path(kUneven, closed);
        const float length = path.Length();
        // The chord from h before to h after approximates the true direction at d. The loop leaves
        // out both ends because an open path clamps there, which would shorten the chord on one
        // side.
        constexpr float h = 1e-3f;
        for (int i = 1; i < 200; ++i) {
            const float d = length * static_cast<float>(i) / 200;
            const Vec3 tangent = path.TangentAt(d);
            const Vec3 chord = glm::normalize(path.PositionAt(d + h) - path.PositionAt(d - h));
            EXPECT_NEAR(glm::length(tangent), 1, 1e-4f);
            // A dot product of 0.995 allows about 5.7 degrees between the two, and a tangent
            // pointing backwards would give a negative one.
            EXPECT_GT(glm::dot(tangent, chord), 0.995f) << "at " << d;
        }
    }
}

TEST_F(SplinePathTest, ClosedPathWrapsDistancesRoundTheLoop) {
    engine::SplinePath& path = Path(kUneven, true);
    const float length = path.Length();
    for (float d : {0.7f, 5.0f, 13.0f}) {
        EXPECT_LT(glm::length(path.PositionAt(d + length) - path.PositionAt(d)), 1e-3f);
        // Going back from the start must arrive at the same place as stopping short of the end by
        // the same distance.
        EXPECT_LT(glm::length(path.PositionAt(-d) - path.PositionAt(length - d)), 1e-3f);
    }
    // The closing span runs from (-8, 0, 6) back to the origin, which is 10 units even in a
    // straight line.
    EXPECT_GT(length, Path(kUneven, false).Length()) << "the closing span adds to the arc";
}

TEST_F(SplinePathTest, RebuildsWhenItsPointsChange) {
    engine::SplinePath& path = Path({{0, 0, 0}, {2, 0, 0}});
    EXPECT_NEAR(path.Length(), 2, 1e-4f);
    path.points.push_back({2, 0, 3});
    EXPECT_NEAR(path.PositionAt(path.Length()).z, 3, 1e-3f) << "a new count is noticed";
    path.points[2] = {2, 0, 5};
    // Overwriting a point in place leaves the count at three, so the path has to be told; the
    // push_back above needed no such call.
    path.MarkPointsChanged();
    EXPECT_NEAR(path.PositionAt(path.Length()).z, 5, 1e-3f);
    path.closed = true;
    // The first point is the origin, so the length of the end position is its distance from the
    // start.
    EXPECT_LT(glm::length(path.PositionAt(path.Length())), 1e-3f) << "closing it is noticed";
}

TEST_F(SplinePathTest, TooFewOrNonFinitePointsMakeAnInvalidPath) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // No points, a single point, a NaN and an infinity, the last two among otherwise usable
    // points.
    const std::vector<std::vector<Vec3>> cases = {
        {}, {{1, 2, 3}}, {{0, 0, 0}, {kNaN, 0, 0}}, {{0, 0, 0}, {1, 1, 1}, {0, kInf, 0}}};
    for (const auto& points : cases) {
        SCOPED_TRACE(::testing::PrintToString(points.size()) + " points");
        engine::SplinePath& path = Path(points);
        path.GetTransform().SetPosition({4, 5, 6});
        EXPECT_FALSE(path.IsValid());
        EXPECT_EQ(path.Length(), 0);
        EXPECT_EQ(path.PositionAt(1), Vec3(4, 5, 6)) << "an invalid path stays at its object";
        // Even without a curve the tangent has length one, so callers can use it as a direction
        // without testing for zero.
        EXPECT_NEAR(glm::length(path.TangentAt(1)), 1, 1e-5f);
    }
}

TEST_F(SplinePathTest, DrawsItsOutlineOnlyWhileTheWorldHasALineSink) {
    engine::SplinePath& path = Path(kUneven);
    std::vector<std::pair<Vec3, Vec3>> lines;
    tw.Frames(1);
    engine::SetPathLineSink([&](Vec3 from, Vec3 to, engine::Color) { lines.emplace_back(from, to); });
    tw.Frames(1);
    // Four straight spans would give only four lines, so more than five means the curve itself is
    // subdivided.
    ASSERT_GT(lines.size(), kUneven.size());
    EXPECT_LT(glm::length(lines.front().first - kUneven.front()), 1e-4f);
    EXPECT_LT(glm::length(lines.back().second - kUneven.back()), 1e-3f);
    // The comparison is exact, since each line must start from the very value the last one ended
    // on. An outline drawn twice in the frame would also break the chain, where it jumps from the
    // end back to the start.
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].first, lines[i - 1].second) << "one unbroken chain";
    for (const Vec3& point : kUneven)
        EXPECT_LT(Nearest(path, point), 2e-3f);

    const size_t drawn = lines.size();
    // The sink holds a reference to the local `lines`, so it has to be removed before that vector
    // goes out of scope.
    engine::SetPathLineSink({});
    tw.Frames(1);
    EXPECT_EQ(lines.size(), drawn);
}

}  // namespace
}  // namespace sniper::testing
