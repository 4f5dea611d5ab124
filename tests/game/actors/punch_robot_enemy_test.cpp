/*
 * Checks when a punch robot plays its punch, when the building falls and when the robot moves on.
 * These are three separate waits counted from the start of the action, so either of the first two
 * may come first and the building may even fall after the robot has moved on. Death stops the
 * robot's own sequence but not a punch that has already begun. The fixture's Robot builds the
 * actor with both delays set and records its triggers and kills.
 */
#include "game/actors/punch_robot_enemy.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/particle_system.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::PunchRobotEnemy;
using Type = WayPointAction::ActionType;

class PunchRobotTest : public ActorFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0 + 1e-6;

    PunchRobotEnemy& Robot(std::vector<Actor::WayPoint*> path, float punchDelay, float destroyDelay) {
        // The robot stands at height 2, so the waypoints in these tests use y = 2 as well. A post
        // at the same point as the robot counts as reached at once.
        engine::SceneObject& object = Inactive("PunchRobot", {0, 2, 0});
        PunchRobotEnemy& robot = SetUpActor<PunchRobotEnemy>(object, 1, std::move(path), {1});
        auto& animator = object.Add<engine::Animator>();
        triggers.Attach(animator);
        robot._animator = &animator;
        robot._punchDelay = punchDelay;
        robot._buildDestroyDelay = destroyDelay;
        trail = &Object("Trail", {}, &object).Add<engine::ParticleSystem>();
        robot._trackVFX = trail;
        object.SetActive(true);
        robot.PlayerKilled.Add(this, [this] { killedAt.push_back(Now()); });
        tw.Frames(1);
        return robot;
    }

    TriggerLog triggers;
    engine::ParticleSystem* trail = nullptr;
    std::vector<double> killedAt;
};

TEST_F(PunchRobotTest, PunchAndDestructionFollowTheirOwnDelays) {
    struct Case {
        float punchDelay;
        float destroyDelay;
    };
    // The delays come in both orders, and the last case has the building fall at 3 s, one second
    // after the robot has moved on.
    for (Case c : {Case{0.5f, 1.0f}, Case{1.0f, 0.25f}, Case{0.2f, 3.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.punchDelay << " / " << c.destroyDelay);
        // The three cases share these logs, so entries left from the case before would upset the
        // size checks and the times.
        destroyedAt.clear();
        killedAt.clear();
        triggers.entries.clear();
        Building& building = TargetBuilding("House", {0, 0, 5});
        Actor::WayPoint& post =
            WayPointAt("Post", {0, 2, 0}, {Action(Type::Shoot, &building.GetTransform())});
        PunchRobotEnemy& robot = Robot({&post}, c.punchDelay, c.destroyDelay);

        const double start = Now();
        robot.StartMoving();
        // Long enough for the longest delay, 3 s, to run out.
        tw.Seconds(3.5);
        EXPECT_NEAR(triggers.TimeOf("Punch") - start, c.punchDelay, 2 * kFrame);
        ASSERT_EQ(destroyedAt.size(), 1u);
        EXPECT_NEAR(destroyedAt[0] - start, c.destroyDelay, 2 * kFrame);
        ASSERT_EQ(killedAt.size(), 1u);
        EXPECT_NEAR(killedAt[0] - start, PunchRobotEnemy::kPunchWait, 2 * kFrame)
            << "the robot goes on after 2 s whether or not the building has fallen";
        tw.Frames(2);
        // From the robot at height 2 to the building at z 5 the direction is (0, -2, 5).
        EXPECT_LT(engine::Distance(SourceDirection(building), engine::Normalized(engine::Vec3(0, -2, 5))),
                  1e-3f)
            << "the building is hit from the robot's own position";
    }
}

TEST_F(PunchRobotTest, ARobotShotDeadDuringThePunchStillLandsIt) {
    Building& building = TargetBuilding("House", {0, 0, 5});
    Actor::WayPoint& post = WayPointAt("Post", {0, 2, 0}, {Action(Type::Shoot, &building.GetTransform())});
    PunchRobotEnemy& robot = Robot({&post}, 0.5f, 1.0f);
    robot.StartMoving();
    tw.Seconds(0.2);
    // The hit comes at 0.2 s, before the punch at 0.5 s and the fall at 1 s, so both are still
    // pending when the robot dies and have to go ahead without it.
    robot._weakPoints[0]->GetHit(1);
    tw.Seconds(3);

    EXPECT_EQ(triggers.Count("Die"), 1);
    EXPECT_EQ(triggers.Count("Punch"), 1);
    EXPECT_TRUE(building.IsDestroyed());
    EXPECT_TRUE(killedAt.empty()) << "the dead robot's sequence stopped";
}

TEST_F(PunchRobotTest, PunchingSomethingElseOnlyPlaysThePunchThenWalksOnWithItsTrail) {
    engine::SceneObject& tree = Object("Tree", {0, 0, 5});
    // The target has no Building, so there is nothing to destroy, yet the action still plays its
    // punch and takes up its wait.
    Actor::WayPoint& first = WayPointAt("First", {0, 2, 1}, {Action(Type::Shoot, &tree.GetTransform())});
    Actor::WayPoint& second = WayPointAt("Second", {0, 2, 3});
    PunchRobotEnemy& robot = Robot({&first, &second}, 0.1f, 0.2f);
    robot.StartMoving();
    EXPECT_TRUE(trail->IsEmitting());
    tw.Seconds(1);
    EXPECT_EQ(triggers.Count("Punch"), 1);
    EXPECT_FALSE(trail->IsEmitting()) << "stopped at a waypoint with actions";

    // At 2.3 s in all, the robot has sat out its 2 s wait at First and is on its way to Second.
    tw.Seconds(1.3);
    EXPECT_TRUE(trail->IsEmitting()) << "walking on restarts the trail";
    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }, 5));
    EXPECT_LE(engine::Distance(robot.GetTransform().Position(), {0, 2, 3}), 0.1f);
}

}  // namespace
}  // namespace sniper::testing
