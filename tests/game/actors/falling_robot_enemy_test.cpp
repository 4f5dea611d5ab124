/*
 * Drives a robot from its ride on a carrier, through the push off and the fall, to the endless
 * walk that a contact with the ground begins. The tests use two ways in: StartMoving runs the
 * whole sequence by the clock, while a Contact passed straight to OnCollision starts at the
 * landing. Progress is read from the body's kinematic flag, which is off only between the jump and
 * the landing, from the "Land" and "Die" triggers, and from the waypoint names collected by
 * Follow. Death is tried before the jump, in the air and on the walk.
 */
#include "game/actors/falling_robot_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/contact.h"
#include "game/actors/ground.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "tests/game/actors/drop_in_fixture.h"

namespace sniper::testing {
namespace {

using Actor::FallingRobotEnemy;

// Keeps the body and animator of the robot built last, so a test that builds several robots sees
// only the current one through them.
class FallingRobotTest : public DropInFixture {
protected:
    // Not 1, so that the expected push has to be divided by the mass: force 120 on mass 2 gives 60
    // per unit of forward factor.
    static constexpr float kMass = 2;

    /// A robot riding the carrier, facing +X, with a kinematic body under gravity.
    FallingRobotEnemy& Robot(std::vector<Actor::WayPoint*> path) {
        // The object stays inactive until its body, animator and private fields are set, so
        // activation at the end finds them in place.
        engine::SceneObject& object = Inactive("Robot", kCarrier, &carrier->Owner());
        object.GetTransform().SetRotation(engine::LookRotation({1, 0, 0}, {0, 1, 0}));
        object.Add<engine::BoxCollider>();
        body = &object.Add<engine::RigidBody>();
        body->SetMass(kMass);
        body->SetKinematic(true);
        // With health 1 and one weak point, a single GetHit(1) kills the robot.
        FallingRobotEnemy& robot = SetUpActor<FallingRobotEnemy>(object, 1, std::move(path), {1});
        robot._rigidbody = body;
        robot._delayBeforeJump = kDelay;
        robot._jumpForce = kJumpForce;
        animator = &object.Add<engine::Animator>();
        triggers.Attach(*animator, {"Land", "Die"});
        robot._animator = animator;
        object.SetActive(true);
        Follow(robot);
        // One frame passes before the test gets the robot, so its first frame is already over when
        // StartMoving or OnCollision is called.
        tw.Frames(1);
        return robot;
    }

    engine::RigidBody* body = nullptr;
    engine::Animator* animator = nullptr;
    TriggerLog triggers;
};

TEST_F(FallingRobotTest, AfterItsDelayItPushesOffForwardLandsOnTheGroundAndWalksItsPathForever) {
    Actor::WayPoint& a = WayPointAt("A", {4, 0.5f, 0});
    Actor::WayPoint& b = WayPointAt("B", {4, 0.5f, 3});
    FallingRobotEnemy& robot = Robot({&a, &b});

    robot.StartMoving();
    // Stops at 0.9 s of the 1 s delay, just before the jump is due.
    tw.Seconds(kDelay - 0.1);
    EXPECT_TRUE(body->IsKinematic()) << "still waiting on the carrier";
    EXPECT_EQ(robot.GetTransform().Parent(), carrier);

    ASSERT_TRUE(RunUntil([&] { return !body->IsKinematic(); }, 1));
    EXPECT_EQ(robot.GetTransform().Parent(), &level->GetTransform()) << "it leaves the carrier";
    EXPECT_EQ(warnings, (std::vector<std::string>{robot._approachWarning}));
    // The push shows in the velocity only once physics has run, hence one more frame before
    // reading it.
    tw.Frames(1);
    const engine::Vec3 velocity = body->Velocity();
    // The speed the same push would give as an impulse. A force acts for one short step only, so
    // its speed stays far below a quarter of this.
    const float asImpulse = FallingRobotEnemy::kJumpForward * kJumpForce / kMass;
    EXPECT_GT(velocity.x, 0) << "pushed along its own forward";
    EXPECT_LT(velocity.x, asImpulse / 4) << "a force over one step, not an impulse";
    EXPECT_NEAR(velocity.z, 0, 1e-3f);

    ASSERT_TRUE(RunUntil([&] { return triggers.Count("Land") == 1; }, 5));
    EXPECT_TRUE(body->IsKinematic());
    // Five arrivals are two full rounds and the start of a third, which proves that the path wraps
    // from B to A more than once.
    ASSERT_TRUE(RunUntil([&] { return reached.size() >= 5; }, 20));
    EXPECT_EQ(reached, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
    EXPECT_EQ(triggers.Count("Land"), 1);

    robot._weakPoints[0]->GetHit(1);
    // Taken right after the killing hit; the two seconds that follow would carry a walking robot
    // well away from here.
    const engine::Vec3 deadAt = robot.GetTransform().Position();
    tw.Seconds(2);
    EXPECT_EQ(triggers.Count("Die"), 1);
    EXPECT_LT(engine::Distance(robot.GetTransform().Position(), deadAt), 1e-3f) << "the dead stop walking";
}

// Feeds hand-made contacts to OnCollision, so collider and life are the only things that differ
// between the cases.
TEST_F(FallingRobotTest, OnlyTheGroundLandsItAndOnlyWhileItLives) {
    engine::SceneObject& crate = Object("Crate", {10, 0, 0});
    auto& crateCollider = crate.Add<engine::BoxCollider>();
    struct Case {
        const char* name;
        bool onGround;
        bool dead;
        bool lands;
    };
    for (Case c : {Case{"ground", true, false, true}, Case{"something else", false, false, false},
                   Case{"ground when dead", true, true, false}}) {
        SCOPED_TRACE(c.name);
        triggers.entries.clear();
        reached.clear();
        // At the robot's own height and 2 m off, so a robot that lands gets there within the
        // second simulated below.
        Actor::WayPoint& a = WayPointAt("A", {0, 5, 2});
        FallingRobotEnemy& robot = Robot({&a});
        // Held in the air, so that only the contact made here can land it.
        body->SetUseGravity(false);
        // Puts the body in the state the jump would leave it in, without StartMoving or its delay.
        body->SetKinematic(false);
        if (c.dead) robot._weakPoints[0]->GetHit(1);
        engine::Contact contact;
        contact.collider = c.onGround ? static_cast<engine::Collider*>(ground) : &crateCollider;
        robot.OnCollision(contact);
        tw.Seconds(1);
        EXPECT_EQ(triggers.Count("Land"), c.lands ? 1 : 0);
        EXPECT_EQ(body->IsKinematic(), c.lands);
        EXPECT_EQ(reached.size(), c.lands ? 1u : 0u);
        // The robot and its waypoint go before the next case builds new ones under the same names.
        Scene().DestroyNow(robot.Owner());
        Scene().DestroyNow(a.Owner());
        tw.Frames(1);
    }
}

// The hit comes right after StartMoving, while the delay still runs. The jump must come all the
// same, and the touch of the ground must then neither raise "Land" nor make the body kinematic
// again.
TEST_F(FallingRobotTest, KilledOnTheCarrierItStillFallsOffButNeverLands) {
    Actor::WayPoint& a = WayPointAt("A", {4, 0.5f, 0});
    FallingRobotEnemy& robot = Robot({&a});
    robot.StartMoving();
    robot._weakPoints[0]->GetHit(1);
    ASSERT_TRUE(RunUntil([&] { return !body->IsKinematic(); }, 2)) << "death does not cancel the jump";
    EXPECT_EQ(robot.GetTransform().Parent(), &level->GetTransform());
    tw.Seconds(3);
    EXPECT_LT(robot.GetTransform().Position().y, 1) << "it came down on the ground";
    EXPECT_EQ(triggers.Count("Land"), 0);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(reached.empty());
}

TEST_F(FallingRobotTest, ALoopOfPointsItAlreadyStandsOnAdvancesOnePointPerFrame) {
    // Every point is where the robot stands: each walk ends without moving, and moving on from
    // each at once must not circle the loop inside one call.
    Actor::WayPoint& a = WayPointAt("A", kCarrier);
    Actor::WayPoint& b = WayPointAt("B", kCarrier);
    FallingRobotEnemy& robot = Robot({&a, &b});
    robot.GetTransform().SetRotation(engine::Quat{});
    body->SetUseGravity(false);
    body->SetKinematic(false);
    engine::Contact contact;
    contact.collider = ground;
    robot.OnCollision(contact);
    // The landing may reach the first point at once, but the next one has to wait for a later
    // frame.
    EXPECT_LE(reached.size(), 1u);
    tw.Frames(10);
    EXPECT_GE(reached.size(), 5u) << "it keeps going round";
    // One point during the landing call plus one in each of the 10 frames makes 11; the lower
    // bound of 5 leaves room for a walk that needs two frames per point.
    EXPECT_LE(reached.size(), 11u) << "at most one point per frame";
}

}  // namespace
}  // namespace sniper::testing
