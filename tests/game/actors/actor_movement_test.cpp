/*
 * Drives a waypoint walker through simulated time and checks its turning, walking, arrival reports
 * and path index. Walker assembles the actor while it is inactive, subscribes a recorder to
 * OnWayPointReached and then activates it. A test starts a leg with MoveToNextWaypoint, lets
 * frames pass through RunUntil or tw.Seconds, and compares the transform and the names in reached
 * with what it expects. Two tests build more themselves: one adds a tower for aiming, the other a
 * collider and kinematic body.
 */
#include "game/actors/actor_movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::ActorMovement;
using Actor::WayPoint;

class ActorMovementTest : public ActorFixture {
protected:
    /// A walker at `position` facing +Z along `path`; the reached waypoints are recorded by name.
    ActorMovement& Walker(engine::Vec3 position, std::vector<WayPoint*> path, float speed = 5,
                          float turnSpeed = 90) {
        // The object stays inactive until speeds, path and handler are in place, so activation
        // sees the finished setup.
        engine::SceneObject& object = Inactive("Walker", position);
        auto& movement = object.Add<ActorMovement>();
        movement._movementSpeed = speed;
        movement._rotationSpeed = turnSpeed;
        for (WayPoint* point : path)
            movement._wayPoints.emplace_back(point);
        // The recorder stores names rather than references. A later Add under the same `this` must
        // not displace it: the path-order test adds a second handler and relies on both running.
        movement.OnWayPointReached.Add(this,
                                       [this](WayPoint& point) { reached.push_back(point.Owner().Name()); });
        object.SetActive(true);
        return movement;
    }
    static engine::Vec3 Position(const ActorMovement& movement) { return movement.GetTransform().Position(); }

    std::vector<std::string> reached;
};

TEST_F(ActorMovementTest, FacesTheWaypointBeforeItMovesThenStopsThere) {
    WayPoint& east = WayPointAt("East", {10, 0, 0});
    ActorMovement& movement = Walker({0, 0, 0}, {&east});

    movement.MoveToNextWaypoint();
    bool wasTurning = true;
    ASSERT_TRUE(RunUntil([&] {
        // The walker starts facing +Z and the waypoint lies along +X, so this angle starts at 90
        // degrees and takes about one second to close at 90 degrees per second.
        float offAngle = engine::Angle(movement.GetTransform().Forward(), engine::axis::Right);
        if (offAngle >= 0.1f) {
            EXPECT_TRUE(wasTurning) << "it turned again after it had started to move";
            EXPECT_EQ(Position(movement), engine::Vec3(0, 0, 0)) << "it moved before facing the waypoint";
        } else {
            // A one-way latch: once the actor has faced the waypoint, a later angle of 0.1 or more
            // fails the check above.
            wasTurning = false;
        }
        return !reached.empty();
    }));
    EXPECT_EQ(reached, std::vector<std::string>{"East"});
    // Arrival is accepted within 0.1 units, so the actor need not stand exactly on the waypoint.
    EXPECT_LE(engine::Distance(Position(movement), {10, 0, 0}), 0.1f);
    EXPECT_FALSE(movement.HasNextWayPoint());

    engine::Vec3 stopped = Position(movement);
    tw.Seconds(1);
    EXPECT_EQ(Position(movement), stopped) << "it never moves on by itself";
    EXPECT_EQ(reached.size(), 1u);
}

TEST_F(ActorMovementTest, ReportsWaypointsInPathOrderAndRunsPastTheEnd) {
    WayPoint& a = WayPointAt("A", {0, 0, 2});
    WayPoint& b = WayPointAt("B", {2, 0, 2});
    WayPoint& c = WayPointAt("C", {2, 0, 0});
    ActorMovement& movement = Walker({0, 0, 0}, {&a, &b, &c}, 10, 720);
    // Asking for the next leg from inside the arrival event chains the whole path. The index
    // starts at -1; one call below and one from each of the three arrivals make four, ending at 3,
    // one past the last waypoint.
    movement.OnWayPointReached.Add(this, [&](WayPoint&) { movement.MoveToNextWaypoint(); });

    EXPECT_TRUE(movement.HasNextWayPoint());
    movement.MoveToNextWaypoint();
    ASSERT_TRUE(RunUntil([&] { return reached.size() == 3; }));
    // The extra second would expose a fourth report or a restart of the path.
    tw.Seconds(1);
    EXPECT_EQ(reached, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(movement.WayPointIndex(), 3) << "the call after the last waypoint still advances";
    EXPECT_FALSE(movement.HasNextWayPoint());

    movement.ResetPath();
    EXPECT_EQ(movement.WayPointIndex(), -1);
    EXPECT_TRUE(movement.HasNextWayPoint());
}

TEST_F(ActorMovementTest, StoppingMidWalkLeavesTheActorWhereItIs) {
    WayPoint& ahead = WayPointAt("Ahead", {0, 0, 20});
    // The waypoint is straight ahead, so no turn delays the walk. One second at 5 units per second
    // ends near z = 5, well short of 20; the remaining 15 units would need only three more
    // seconds, so the five-second wait below would show a walk that had not stopped.
    ActorMovement& movement = Walker({0, 0, 0}, {&ahead}, 5);
    movement.MoveToNextWaypoint();
    tw.Seconds(1);
    movement.StopAllRoutines();
    engine::Vec3 stopped = Position(movement);
    EXPECT_GT(stopped.z, 1.0f);

    tw.Seconds(5);
    EXPECT_EQ(Position(movement), stopped);
    EXPECT_TRUE(reached.empty());
}

TEST_F(ActorMovementTest, ZeroTurningSpeedNeverFinishesTheTurn) {
    WayPoint& behind = WayPointAt("Behind", {0, 0, -5});
    // The waypoint needs a half turn, which a speed of 0 never completes, so the walk never
    // begins. Without the turn, 5 units at 5 per second would take one second, well inside the
    // three waited.
    ActorMovement& movement = Walker({0, 0, 0}, {&behind}, 5, 0);
    movement.MoveToNextWaypoint();
    tw.Seconds(3);
    EXPECT_EQ(Position(movement), engine::Vec3(0, 0, 0));
    EXPECT_TRUE(reached.empty());
}

TEST_F(ActorMovementTest, LookTurnsTheBodyWithPitchAndAimTurnsTheTowerFromTheActorsPosition) {
    ActorMovement& movement = Walker({0, 0, 0}, {}, 5, 180);
    // The tower sits 5 units above the actor, so the two origins give different directions to the
    // target: (10, 5, 10) from the tower and (10, 10, 10) from the actor, almost 16 degrees apart.
    // The 0.2 degree tolerance below tells them apart.
    engine::SceneObject& tower = Object("Tower", {0, 5, 0}, &movement.Owner());
    movement._tower = &tower.GetTransform();
    movement._towerRotationSpeed = 180;
    engine::SceneObject& target = Object("Target", {10, 10, 10});

    // AimAt and LookAt are awaited, so a coroutine has to host them; done turns true only after
    // the awaited turn has completed.
    struct Runner : engine::Behaviour {
        engine::Routine Run(ActorMovement* movement, engine::Transform* target, bool aim) {
            if (aim) {
                co_await movement->AimAt(*target);
            } else {
                co_await movement->LookAt(*target);
            }
            done = true;
        }
        bool done = false;
    };
    auto& runner = Object("Runner").Add<Runner>();
    const engine::Vec3 fromActor = engine::Normalized(engine::Vec3(10, 10, 10));

    // Aiming has to come before looking, because the look turns the body and the check that the
    // body still faces +Z would then fail.
    runner.StartRoutine(runner.Run(&movement, &target.GetTransform(), true));
    ASSERT_TRUE(RunUntil([&] { return runner.done; }));
    EXPECT_LT(engine::Angle(tower.GetTransform().Forward(), fromActor), 0.2f);
    EXPECT_LT(engine::Angle(movement.GetTransform().Forward(), engine::axis::Forward), 1e-3f)
        << "aiming leaves the body alone";

    // Without this reset the next RunUntil would be satisfied at once by the finished aim.
    runner.done = false;
    runner.StartRoutine(runner.Run(&movement, &target.GetTransform(), false));
    ASSERT_TRUE(RunUntil([&] { return runner.done; }));
    EXPECT_LT(engine::Angle(movement.GetTransform().Forward(), fromActor), 0.2f) << "the look tilts up";
}

TEST_F(ActorMovementTest, MovesThroughItsKinematicBody) {
    WayPoint& ahead = WayPointAt("Ahead", {0, 0, 4});
    engine::SceneObject& object = Inactive("Walker");
    // Collider and body are added before the movement component and before activation, which
    // Walker has no room for.
    object.Add<engine::BoxCollider>();
    auto& body = object.Add<engine::RigidBody>();
    body.SetKinematic(true);
    auto& movement = object.Add<ActorMovement>();
    movement._movementSpeed = 4;
    movement._rotationSpeed = 90;
    movement._wayPoints.emplace_back(&ahead);
    movement.OnWayPointReached.Add(this,
                                   [this](WayPoint& point) { reached.push_back(point.Owner().Name()); });
    object.SetActive(true);

    movement.MoveToNextWaypoint();
    tw.Seconds(0.5);
    // No turn is needed, so half a second at 4 units per second gives z = 2; the 0.25 margin is
    // worth a sixteenth of a second of walking.
    EXPECT_NEAR(body.Position().z, 2.0f, 0.25f) << "4 units per second";
    // The transform and the physics body must agree exactly, not just closely.
    EXPECT_EQ(object.GetTransform().Position(), body.Position());
    ASSERT_TRUE(RunUntil([&] { return !reached.empty(); }, 5));
    EXPECT_LE(engine::Distance(object.GetTransform().Position(), {0, 0, 4}), 0.1f);
}

}  // namespace
}  // namespace sniper::testing
