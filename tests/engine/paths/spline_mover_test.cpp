// The mover in the physics step: an even pace along uneven spans, facing where it goes, stopping
// and resuming, one end message, loops, a path it cannot use, and a kinematic body that meets a
// trigger on the way.

#include "engine/paths/spline_mover.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/paths/spline_path.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Spans from 0.6 to 7 units with gentle bends, so that a step's chord is its arc to within 0.1 %.
const std::vector<Vec3> kGentle = {{0, 0, 0},       {0.6f, 0, 0.1f}, {6, 0, 2},
                                   {6.6f, 0.5f, 3}, {3, 1, 7},       {-2, 0, 4}};

// Builds paths and movers in a physics world and advances it by whole steps. Objects are made at
// the origin unless a test passes its own, and the tests start each mover themselves.
class SplineMoverTest : public PhysicsTest {
protected:
    // Distances in the tests rest on this step: a mover covers speed * 0.02 units in each, so
    // speed 5 gives 0.1.
    SplineMoverTest() { tw.Clock().physicsStep = 0.02f; }

    engine::SplinePath& Path(std::vector<Vec3> points, bool closed = false) {
        auto& path = Object("Path", {0, 0, 0}).Add<engine::SplinePath>();
        path.points = std::move(points);
        path.closed = closed;
        return path;
    }
    // A null `path` is passed on as it is, for the case without one; a null `object` means a new
    // "Rocket" at the origin.
    engine::SplineMover& Mover(engine::SplinePath* path, float speed, engine::SceneObject* object = nullptr) {
        auto& mover = (object ? *object : Object("Rocket", {0, 0, 0})).Add<engine::SplineMover>();
        mover.path = path;
        mover.speed = speed;
        return mover;
    }
    /// The mover's position after each of `steps` physics steps.
    std::vector<Vec3> Track(engine::SplineMover& mover, int steps) {
        std::vector<Vec3> positions;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            positions.push_back(mover.GetTransform().Position());
        }
        return positions;
    }
};

TEST_F(SplineMoverTest, KeepsAnEvenPaceAcrossUnevenSpans) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        engine::SplinePath& path = Path(kGentle, closed);
        engine::SplineMover& mover = Mover(&path, 5);
        mover.StartMoving();
        // Dropping one step keeps the mover short of the end, or of the wrap on a closed path: a
        // length of 20.05 gives 199 steps and 19.9 units.
        const int steps = static_cast<int>(path.Length() / 0.1f) - 1;
        std::vector<Vec3> track = Track(mover, steps);
        EXPECT_NEAR(mover.Distance(), 0.1f * static_cast<float>(steps), 1e-3f);
        Vec3 previous = path.PositionAt(0);
        for (size_t i = 0; i < track.size(); ++i) {
            // This measures the straight line between two positions, which is slightly shorter
            // than the arc on a bend, hence the 1 % tolerance.
            EXPECT_NEAR(glm::length(track[i] - previous), 0.1f, 0.001f) << "step " << i;
            previous = track[i];
        }
    }
}

TEST_F(SplineMoverTest, FacesTheDirectionOfTravelUnlessToldNot) {
    engine::SplinePath& path = Path(kGentle);
    engine::SplineMover& mover = Mover(&path, 4);
    mover.StartMoving();
    Vec3 previous = mover.GetTransform().Position();
    // 150 steps of 0.08 units make 12 units, which must stay short of the end: without movement
    // the difference normalized below would have zero length.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vec3 position = mover.GetTransform().Position();
        const Vec3 forward = mover.GetTransform().Forward();
        // 0.9999 allows under one degree from the tangent at the mover's own distance. The chord
        // of the last step lags behind on a bend, so it gets about eight degrees.
        EXPECT_GT(glm::dot(forward, path.TangentAt(mover.Distance())), 0.9999f) << "step " << i;
        EXPECT_GT(glm::dot(forward, glm::normalize(position - previous)), 0.99f) << "step " << i;
        previous = position;
    }

    engine::SplineMover& fixed = Mover(&path, 4, &Object("Crate", {0, 0, 0}));
    fixed.faceTangent = false;
    const engine::Quat rotation = fixed.GetTransform().Rotation();
    fixed.StartMoving();
    Steps(30);
    EXPECT_EQ(fixed.GetTransform().Rotation(), rotation);
    // Without this, a mover that never moved would pass the rotation check too.
    EXPECT_GT(fixed.Distance(), 0);
}

TEST_F(SplineMoverTest, StopHoldsThePlaceAndStartResumesFromIt) {
    engine::SplinePath& path = Path(kGentle);
    engine::SplineMover& mover = Mover(&path, 5);
    mover.StartMoving();
    Steps(20);
    mover.StopMoving();
    EXPECT_FALSE(mover.IsMoving());
    const float distance = mover.Distance();
    const Vec3 position = mover.GetTransform().Position();
    Steps(20);
    EXPECT_EQ(mover.Distance(), distance);
    EXPECT_EQ(mover.GetTransform().Position(), position);

    mover.StartMoving();
    EXPECT_TRUE(mover.IsMoving());
    Steps(1);
    // 20 steps reached about 2 units, so one more must give about 2.1; a restart from the
    // beginning would give 0.1.
    EXPECT_NEAR(mover.Distance(), distance + 0.1f, 1e-4f);
    EXPECT_NEAR(glm::length(mover.GetTransform().Position() - position), 0.1f, 0.003f);
}

TEST_F(SplineMoverTest, ReachedEndIsRaisedOnceAtTheEndOfAnOpenPath) {
    engine::SplinePath& path = Path({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    engine::SplineMover& mover = Mover(&path, 10);
    int ends = 0;
    mover.ReachedEnd.Add(&ends, [&] { ++ends; });
    mover.StartMoving();
    // 100 steps of 0.2 units are far more than this path needs, so a message raised again after
    // the end would be counted.
    Steps(100);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(mover.IsMoving());
    // Exact equality: the last step is cut to the path's length instead of overshooting it.
    EXPECT_EQ(mover.Distance(), path.Length());
    EXPECT_LT(glm::length(mover.GetTransform().Position() - Vec3(1, 0, 1)), 1e-3f);

    // Started again at the end, it runs the path once more from the start.
    mover.StartMoving();
    Steps(1);
    EXPECT_NEAR(mover.Distance(), 0.2f, 1e-4f);
    Steps(100);
    EXPECT_EQ(ends, 2);
}

TEST_F(SplineMoverTest, GoesRoundAClosedPathWithoutEnding) {
    engine::SplinePath& path = Path({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    engine::SplineMover& mover = Mover(&path, 10);
    int ends = 0;
    mover.ReachedEnd.Add(&ends, [&] { ++ends; });
    mover.StartMoving();
    const float length = path.Length();
    // Whole steps in one lap, rounded down. Twice that plus three covers more than two laps
    // whatever the rounding dropped.
    const int lap = static_cast<int>(length / 0.2f);
    float previous = 0;
    bool wrapped = false;
    for (int i = 0; i < lap * 2 + 3; ++i) {
        Steps(1);
        ASSERT_GE(mover.Distance(), 0);
        ASSERT_LT(mover.Distance(), length);
        wrapped = wrapped || mover.Distance() < previous;
        previous = mover.Distance();
        ASSERT_LT(glm::length(mover.GetTransform().Position() - path.PositionAt(mover.Distance())), 1e-4f);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_EQ(ends, 0);
}

TEST_F(SplineMoverTest, StaysPutWithAPathItCannotUseAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        // Tells a mover with no path at all from one whose path has unusable points; `points` is
        // ignored when false.
        bool hasPath;
    };
    const Case cases[] = {
        {"no path", {}, false},
        {"one point", {{1, 0, 0}}, true},
        {"not a number", {{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so the count of one below holds only if each starts
        // empty.
        tw.Log().Clear();
        engine::SplineMover& mover =
            Mover(c.hasPath ? &Path(c.points) : nullptr, 5, &Object("Idle", {3, 2, 1}));
        mover.StartMoving();
        Steps(10);
        // The second start checks that the warning is not repeated for the same mover.
        mover.StartMoving();
        Steps(10);
        EXPECT_FALSE(mover.IsMoving());
        EXPECT_EQ(mover.GetTransform().Position(), Vec3(3, 2, 1));
        EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(tw.Log().Contains("Idle", engine::LogLevel::Warning));
    }
}

TEST_F(SplineMoverTest, KinematicBodyMovedInTheStepEntersATrigger) {
    engine::BoxCollider& gate = Box("Gate", {10, 0, 0}, {1, 4, 4}, true);
    auto& log = gate.Owner().Add<MessageLog>();
    engine::SplinePath& path = Path({{0, 0, 0}, {8, 0, 0.5f}, {20, 0, 0}});
    engine::SphereCollider& rocket = Sphere("Rocket", {0, 0, 0}, 0.25f);
    engine::RigidBody& body = Body(rocket, true, false);
    engine::SplineMover& mover = Mover(&path, 30, &rocket.Owner());
    mover.StartMoving();
    Steps(15);  // 9 units: short of the gate
    EXPECT_EQ(log.Count("enter Rocket"), 0);
    // Ten more steps of 0.6 units bring it to 15: past the gate at x = 10, yet short of the end at
    // x = 20, so it is still moving when its velocity is read.
    Steps(10);
    EXPECT_EQ(log.Count("enter Rocket"), 1);
    EXPECT_LT(glm::length(body.Position() - path.PositionAt(mover.Distance())), 1e-3f);
    EXPECT_LT(glm::length(rocket.GetTransform().Position() - path.PositionAt(mover.Distance())), 1e-3f);
    // Moved through the step rather than placed: the body carries the speed of its move.
    EXPECT_NEAR(glm::length(body.Velocity()), 30, 0.5f);
}

}  // namespace
}  // namespace sniper::testing
