/*
 * Runs a laser robot in simulated time and checks the order and timing of its shot, its walk, its
 * reaction to damage and its beam. The fixture builds the robot and records animation triggers and
 * player kills with their times, which the shooting test compares with the moment StartMoving was
 * called. A shot sweeps the emitter for one second, puts the beam out after kDuration, blinks, and
 * then lets the robot go on to its next action or the end of its path. Robot has to be called
 * before the animator, laser or bar pointers are used, because it fills them in.
 */
#include "game/actors/laser_robot_enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/laser.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::LaserRobotEnemy;
using Type = WayPointAction::ActionType;

class LaserRobotTest : public ActorFixture {
protected:
    static constexpr float kOffset = 30;
    static constexpr float kDuration = 1.5f;
    // One frame at 60 per second plus a microsecond, so that a tolerance given in whole frames
    // does not fail on rounding.
    static constexpr double kFrame = 1.0 / 60.0 + 1e-6;

    /// A robot at the origin facing +Z with its beam emitter 5 units up.
    LaserRobotEnemy& Robot(std::vector<Actor::WayPoint*> path, int maxHealth = 3) {
        // The object stays inactive until its parts are added and its fields set, so activation
        // meets a complete robot.
        engine::SceneObject& object = Inactive("LaserRobot");
        LaserRobotEnemy& robot = SetUpActor<LaserRobotEnemy>(object, maxHealth, std::move(path), {10});
        animator = &object.Add<engine::Animator>();
        triggers.Attach(*animator);
        robot._animator = animator;
        // The laser sits on the emitter, a child of the robot, so the local yaw read by EmitterYaw
        // is relative to the body and does not change when the robot itself turns.
        engine::SceneObject& emitter = Object("Emitter", {0, 5, 0}, &object);
        auto& beam = Object("Beam", {0, 0, 2}, &emitter).Add<engine::MeshRenderer>();
        beam.sharedMaterials.emplace_back(std::make_shared<engine::Material>());
        laser = &emitter.Add<Laser>();
        laser->ControlledRenderer = &beam;
        robot._laser = laser;
        robot._laserOffsetY = kOffset;
        robot._laserDuration = kDuration;
        bar = &Object("Bar", {0, 8, 0}, &object).Add<HealthBar3D>();
        bar->_healthBlock = HealthBlockTemplate();
        robot._healthBar = bar;
        object.SetActive(true);
        robot.PlayerKilled.Add(this, [this] { killedAt.push_back(Now()); });
        // One frame passes before the robot is handed out, so a start time taken by a test lies
        // after the first frame.
        tw.Frames(1);
        return robot;
    }
    // DeltaAngle gives a signed angle from zero, so a yaw stored as 330 reads as -30 and can be
    // compared with -kOffset.
    float EmitterYaw() const { return engine::DeltaAngle(0.0f, laser->GetTransform().LocalEulerAngles().y); }
    bool Walking() { return animator->GetBool("Walk"); }

    TriggerLog triggers;
    engine::Animator* animator = nullptr;
    Laser* laser = nullptr;
    HealthBar3D* bar = nullptr;
    std::vector<double> killedAt;
};

TEST_F(LaserRobotTest, ShootDestroysTheBuildingAtOnceThenSweepsBlinksAndKillsThePlayer) {
    Building& building = TargetBuilding("Tower", {0, 0, 20});
    Actor::WayPoint& post = WayPointAt("Post", {0, 0, 0}, {Action(Type::Shoot, &building.GetTransform())});
    LaserRobotEnemy& robot = Robot({&post});

    const double start = Now();
    robot.StartMoving();  // already at its only waypoint: the shot starts now
    ASSERT_EQ(destroyedAt.size(), 1u);
    EXPECT_EQ(destroyedAt[0], start) << "the building falls before the beam has swept";
    EXPECT_TRUE(laser->IsActive);
    EXPECT_NEAR(EmitterYaw(), -kOffset, 1e-3f);

    // The sweep covers 60 degrees in one second, so it is near 0 after half a second. One frame is
    // worth 1 degree, which the tolerance of 1.5 allows for.
    tw.Seconds(0.5);
    EXPECT_NEAR(EmitterYaw(), 0.0f, 1.5f) << "half way after half a second";
    // This brings the time to 1.2 s, after the sweep ends at 1 s and before the beam goes out at
    // 1.5 s.
    tw.Seconds(0.7);
    EXPECT_NEAR(EmitterYaw(), kOffset, 1e-3f) << "the sweep takes one second, then holds";
    EXPECT_TRUE(laser->IsActive);
    ASSERT_TRUE(RunUntil([&] { return !laser->IsActive; }));
    EXPECT_NEAR(Now() - start, kDuration, 2 * kFrame);
    EXPECT_NEAR(EmitterYaw(), kOffset, 1e-3f) << "the emitter stays where it got to";

    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }));
    EXPECT_NEAR(triggers.TimeOf("Shoot") - start, 0, 2 * kFrame);
    EXPECT_NEAR(triggers.TimeOf("Blink") - start, kDuration, 3 * kFrame);
    // The kill waits for the whole shot: the beam's 1.5 s and then kBlinkWait. The path has a
    // single waypoint, so nothing else comes between the shot and the end of the path.
    EXPECT_NEAR(killedAt[0] - start, kDuration + LaserRobotEnemy::kBlinkWait, 3 * kFrame);
    EXPECT_EQ(killedAt.size(), 1u);

    tw.Frames(2);
    // From the emitter at height 5 to the building at z 20 the direction is (0, -5, 20). A hit
    // from the robot's own origin would have no downward part.
    EXPECT_LT(engine::Distance(SourceDirection(building), engine::Normalized(engine::Vec3(0, -5, 20))), 1e-3f)
        << "the building is hit from the beam emitter";
}

TEST_F(LaserRobotTest, SecondShotSweepsAroundWhereTheFirstEnded) {
    engine::SceneObject& target = Object("Crowd", {0, 0, 20});
    Actor::WayPoint& post = WayPointAt(
        "Post", {0, 0, 0},
        {Action(Type::Shoot, &target.GetTransform()), Action(Type::Shoot, &target.GetTransform())});
    LaserRobotEnemy& robot = Robot({&post});
    robot.StartMoving();
    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }));
    // Each sweep is centred on the yaw the emitter has when the shot starts. The first ends at 30,
    // so the second begins at 30 - 30 = 0 and ends at 30 + 30 = 60.
    EXPECT_NEAR(EmitterYaw(), 2 * kOffset, 1e-2f) << "-30..30, then 0..60";
    EXPECT_EQ(triggers.Count("Shoot"), 2);
    EXPECT_EQ(triggers.Count("Blink"), 2);
}

TEST_F(LaserRobotTest, WalksOnPastEmptyWaypointsAndKillsThePlayerAtThePathsEnd) {
    Actor::WayPoint& a = WayPointAt("A", {0, 0, 3});
    Actor::WayPoint& b = WayPointAt("B", {0, 0, 6});
    LaserRobotEnemy& robot = Robot({&a, &b});
    robot.StartMoving();
    EXPECT_TRUE(Walking());
    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }));
    // Neither waypoint has an action, so the kill depends on arrival alone, and the robot must be
    // within 0.1 of the last waypoint when it happens.
    EXPECT_LE(engine::Distance(robot.GetTransform().Position(), {0, 0, 6}), 0.1f);
    EXPECT_TRUE(triggers.entries.empty()) << "no action, no animation trigger";
}

TEST_F(LaserRobotTest, DamageAnimatesOnlyRealHitsOnALivingRobotAndRefreshesTheBar) {
    LaserRobotEnemy& robot = Robot({}, 3);
    EXPECT_EQ(Shown(*bar), (std::vector<bool>{true, true, true})) << "full health before the first frame";

    struct Hit {
        int damage;
        int takeDamageCount;
        std::vector<bool> shown;
    };
    // The rows build on each other: health goes from 3 to 3, 2 and 0, and takeDamageCount is a
    // running total, not a count for one hit.
    const Hit hits[] = {
        {0, 0, {true, true, true}},
        {1, 1, {true, true, false}},
        {2, 1, {false, false, false}},  // the killing hit does not play TakeDamage
    };
    for (const Hit& hit : hits) {
        // Damage goes in through a weak point instead of the robot, so the check covers the way
        // from the hit to the robot's health and on to the bar.
        robot._weakPoints[0]->GetHit(hit.damage);
        tw.Frames(1);
        EXPECT_EQ(triggers.Count("TakeDamage"), hit.takeDamageCount) << hit.damage;
        EXPECT_EQ(Shown(*bar), hit.shown) << hit.damage;
        EXPECT_EQ(bar->Owner().ActiveSelf(), robot.Health() > 0) << "no empty bar over the wreck";
    }
    EXPECT_EQ(triggers.Count("Die"), 1);
}

TEST_F(LaserRobotTest, DeathDuringTheSweepEndsTheSequenceTheWalkAndTheBeam) {
    engine::SceneObject& target = Object("Crowd", {0, 0, 20});
    Actor::WayPoint& post = WayPointAt("Post", {0, 0, 0}, {Action(Type::Shoot, &target.GetTransform())});
    LaserRobotEnemy& robot = Robot({&post}, 1);
    robot.StartMoving();
    // Half a second is mid-sweep, with the beam still on and the emitter still turning when the
    // killing hit lands.
    tw.Seconds(0.5);
    robot._weakPoints[0]->GetHit(1);
    // The yaw is taken right after the hit. The 5 s that follow outlast the beam's 1.5 s, so a
    // sweep that kept running would have moved the emitter on by then.
    float yaw = EmitterYaw();
    tw.Seconds(5);

    EXPECT_TRUE(killedAt.empty());
    EXPECT_EQ(triggers.Count("Blink"), 0);
    EXPECT_EQ(triggers.Count("Die"), 1);
    EXPECT_FALSE(Walking());
    EXPECT_FALSE(laser->IsActive);
    EXPECT_EQ(EmitterYaw(), yaw);
}

TEST_F(LaserRobotTest, BeamShowsAndScrollsOnlyWhileActive) {
    Robot({});
    engine::Transform& beam = laser->ControlledRenderer->GetTransform();
    engine::Material* material = laser->ControlledRenderer->GetMaterial();
    laser->Colour = engine::Color::Red;
    laser->HDRColour = {4, 2, 0, 1};
    // An inactive beam is hidden by a scale of zero, and enabling it brings the scale to one.
    EXPECT_EQ(beam.LocalScale(), engine::Vec3(0.0f));

    laser->EnableLaserBeam();
    tw.Frames(30);
    EXPECT_EQ(beam.LocalScale(), engine::Vec3(1.0f));
    // Both texture axes scroll by a fifth of t, which grows by 4 a second: 30 frames give t = 2
    // and an offset of 0.4.
    EXPECT_NEAR(material->MainTextureOffset().x, laser->t / 5, 1e-6f);
    EXPECT_EQ(material->MainTextureOffset().x, material->MainTextureOffset().y);
    EXPECT_NEAR(laser->t, 30 * 4 / 60.0f, 1e-3f);
    EXPECT_EQ(material->GetColor(engine::Material::kBaseColor), engine::Color::Red);
    EXPECT_EQ(material->GetColor("_EmissionColor"), laser->HDRColour);

    laser->DisableLaserBeam();
    tw.Frames(1);
    EXPECT_EQ(beam.LocalScale(), engine::Vec3(0.0f));
}

}  // namespace
}  // namespace sniper::testing
