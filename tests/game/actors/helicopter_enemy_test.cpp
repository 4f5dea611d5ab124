/*
 * Times a helicopter's bursts and checks what each leaves behind. StartMoving sends it along its
 * waypoints; a Shoot action holds it there for ten shots and a pause, and finishing the last
 * waypoint raises PlayerKilled. The tests compare simulated times taken from Now() with the burst
 * constants, count muzzle flashes as the record of shots fired, and read the "Fly" and "StopFly"
 * triggers for the legs flown. Flashes are looked up under the current level, so a level must be
 * set before a helicopter fires.
 */
#include "game/actors/helicopter_enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "game/actors/rotator.h"
#include "game/flow/level.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::HelicopterEnemy;
using Type = WayPointAction::ActionType;

// Holds the parts of the helicopter built last, along with the times of PlayerKilled and the
// warnings in the order they came. The level is made in the constructor because the flash copies
// are parented to it.
class HelicopterTest : public ActorFixture {
protected:
    // One frame at 60 per second and a hair more, so that a tolerance of whole frames is not
    // missed by rounding.
    static constexpr double kFrame = 1.0 / 60.0 + 1e-6;
    static constexpr engine::Vec3 kHover{0, 10, 0};
    /// Ten shots 0.1 s apart, then a 2 s pause.
    static constexpr double kBurstLength =
        HelicopterEnemy::kBurstShots * HelicopterEnemy::kShotInterval + HelicopterEnemy::kBurstPause;

    HelicopterTest() {
        level = &Object("Level").Add<Level>();
        Level::SetInstance(level);
    }

    /// A helicopter hovering at kHover, facing +Z, with its gun's muzzle below its nose.
    HelicopterEnemy& Helicopter(std::vector<Actor::WayPoint*> path, int maxHealth = 1) {
        // Built inactive and switched on after the rotor, muzzle and flash template are assigned,
        // so activation finds every reference set.
        engine::SceneObject& object = Inactive("Helicopter", kHover);
        body = &object.Add<engine::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        HelicopterEnemy& helicopter = SetUpActor<HelicopterEnemy>(object, maxHealth, std::move(path), {1});
        helicopter._rigidbody = body;
        animator = &object.Add<engine::Animator>();
        // Only these two triggers are logged, so States() tells the flight as starts and stops.
        triggers.Attach(*animator, {"Fly", "StopFly"});
        helicopter._animator = animator;
        rotor = &Object("Rotor", {0, 1, 0}, &object).Add<Rotator>();
        rotor->_rotationSpeed = {0, 720, 0};
        helicopter._blades = rotor;
        muzzle = &Object("Muzzle", {0, -1, 2}, &object).GetTransform();
        helicopter._shotVFXPoint = muzzle;
        auto flash = engine::SceneObject::Create("Flash");
        helicopter._shotVFXTemplate =
            engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(std::move(flash)));
        object.SetActive(true);
        // Stores the time rather than a count: the tests need to know both when the player was
        // killed and that it happened once.
        helicopter.PlayerKilled.Add(this, [this] { killedAt.push_back(Now()); });
        helicopter.ThreatStarted.Add(this,
                                     [this](const std::string& warning) { warnings.push_back(warning); });
        tw.Frames(1);
        return helicopter;
    }

    /// The muzzle-flash copies made so far (they live under the level).
    std::vector<engine::SceneObject*> Flashes() const {
        std::vector<engine::SceneObject*> flashes;
        for (const auto& child : level->Owner().Children()) {
            // Copies are told from other children of the level by the name given to an instance of
            // the "Flash" template.
            if (child->Name() == "Flash(Clone)") flashes.push_back(child.get());
        }
        return flashes;
    }

    Level* level = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Animator* animator = nullptr;
    Rotator* rotor = nullptr;
    engine::Transform* muzzle = nullptr;
    TriggerLog triggers;
    std::vector<double> killedAt;
    std::vector<std::string> warnings;
};

// A target with no Building on it and a Building already destroyed must both give the full burst:
// ten flashes, the pause, then the kill, with no further destruction and only the approach
// warning.
TEST_F(HelicopterTest, ABurstAtNoStandingBuildingOnlyShowsTenMuzzleFlashes) {
    struct Case {
        const char* name;
        bool building;
        bool destroyedBefore;
    };
    for (Case c : {Case{"no building", false, false}, Case{"a building already down", true, true}}) {
        SCOPED_TRACE(c.name);
        // These logs live in the fixture, not in the scene, so clearing the scene at the end of a
        // case does not empty them.
        destroyedAt.clear();
        killedAt.clear();
        warnings.clear();
        engine::Transform* target = &Object("Crowd", {0, 0, 20}).GetTransform();
        if (c.building) {
            Building& building = TargetBuilding("House", {0, 0, 20});
            if (c.destroyedBefore) building.Destroy({0, 0, 0});
            target = &building.GetTransform();
        }
        Actor::WayPoint& post = WayPointAt("Post", kHover, {Action(Type::Shoot, target)});
        HelicopterEnemy& helicopter = Helicopter({&post});
        // The fall arranged above may already be in the log, so the burst is judged by the change
        // in size and not by an empty list.
        const size_t destroyedBefore = destroyedAt.size();

        const double start = Now();
        helicopter.StartMoving();  // already at its only waypoint: the burst starts now
        ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }));
        // The only waypoint is also the last, so the kill follows the burst directly, about 3 s
        // after the start.
        EXPECT_NEAR(killedAt[0] - start, kBurstLength, 3 * kFrame);
        const std::vector<engine::SceneObject*> flashes = Flashes();
        EXPECT_EQ(flashes.size(), 10u);
        for (const engine::SceneObject* flash : flashes) {
            // The helicopter has not left its post, so the muzzle is still where all ten flashes
            // were made.
            EXPECT_LT(engine::Distance(flash->GetTransform().Position(), muzzle->Position()), 1e-4f);
            EXPECT_LT(engine::Angle(flash->GetTransform().Rotation(), engine::kIdentity), 1e-3f);
        }
        EXPECT_EQ(destroyedAt.size(), destroyedBefore);
        EXPECT_EQ(warnings, (std::vector<std::string>{helicopter._approachWarning}))
            << "no attack warning without a standing building";
        // Clearing the scene takes the level with it; the next case needs a new one for its
        // flashes and for Level's instance.
        Scene().Clear();
        level = &Object("Level").Add<Level>();
        Level::SetInstance(level);
    }
}

// Follows one burst through: the attack warning on arrival, the fall at the sixth shot, the
// remaining four shots and the pause, and only then the leg to the last waypoint.
TEST_F(HelicopterTest, TheSixthShotBringsTheBuildingDownFromTheMuzzleThenItFliesOn) {
    Building& building = TargetBuilding("Tower", {0, 0, 20});
    size_t flashesAtFall = 0;
    // Counts inside the event, because later shots add flashes. Finding six here also shows that
    // the flash of the fatal shot is made before the building falls.
    building.Destroyed.Add(this, [&](Building&) { flashesAtFall = Flashes().size(); });
    Actor::WayPoint& post = WayPointAt("Post", kHover, {Action(Type::Shoot, &building.GetTransform())});
    Actor::WayPoint& end = WayPointAt("End", {0, 10, 3});
    HelicopterEnemy& helicopter = Helicopter({&post, &end});

    const double start = Now();
    helicopter.StartMoving();
    EXPECT_EQ(warnings, (std::vector<std::string>{helicopter._attackWarning})) << "before the first shot";
    ASSERT_TRUE(RunUntil([&] { return !destroyedAt.empty(); }));
    EXPECT_EQ(flashesAtFall, 6u);
    // The first shot is fired at time 0, so the sixth comes after five intervals: 5 * 0.1 = 0.5 s.
    EXPECT_NEAR(destroyedAt[0] - start, 5 * HelicopterEnemy::kShotInterval, 2 * kFrame);
    // Saved now because the muzzle moves with the helicopter, which will be 3 m further on by the
    // time the direction is checked.
    const engine::Vec3 muzzleAtFall = muzzle->Position();

    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }));
    EXPECT_EQ(destroyedAt.size(), 1u) << "one shot brings it down";
    EXPECT_EQ(Flashes().size(), 10u);
    // Only a lower bound, since the flight to the last waypoint adds its own time to the 3 s of
    // the burst.
    EXPECT_GT(killedAt[0] - start, kBurstLength - kFrame) << "it flies on only after the burst";
    EXPECT_LE(engine::Distance(helicopter.GetTransform().Position(), end.GetTransform().Position()), 0.1f);
    const std::vector<std::string> states = triggers.States();
    ASSERT_GE(states.size(), 2u);
    // Compares only the tail, which is the leg from Post to End; what was logged before it does
    // not matter here.
    EXPECT_EQ(std::vector<std::string>(states.end() - 2, states.end()),
              (std::vector<std::string>{"Fly", "StopFly"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{helicopter._attackWarning, helicopter._approachWarning}));
    EXPECT_LT(engine::Distance(SourceDirection(building),
                               engine::Normalized(building.GetTransform().Position() - muzzleAtFall)),
              1e-3f)
        << "the building is hit from the muzzle";
}

// Kills the helicopter between the third and the sixth shot, so a burst that went on would show up
// both as extra flashes and as a fallen building.
TEST_F(HelicopterTest, ShotDownMidBurstItStopsFiringAndFalls) {
    Building& building = TargetBuilding("Tower", {0, 0, 20});
    Actor::WayPoint& post = WayPointAt("Post", kHover, {Action(Type::Shoot, &building.GetTransform())});
    HelicopterEnemy& helicopter = Helicopter({&post});
    int died = 0;
    helicopter.Died.Add(this, [&](Actor::Actor&) { ++died; });

    helicopter.StartMoving();
    // Shots come at 0, 0.1 and 0.2 s; the fourth would be due at 0.3 s.
    tw.Seconds(0.25);  // three shots fired
    helicopter._weakPoints[0]->GetHit(1);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(rotor->_working) << "the rotor spins down";
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());

    // Longer than the rest of the burst and its pause, so a leftover shot or a late PlayerKilled
    // would have had time to appear.
    tw.Seconds(3);
    EXPECT_EQ(Flashes().size(), 3u);
    EXPECT_FALSE(building.IsDestroyed());
    EXPECT_TRUE(killedAt.empty());
    EXPECT_LT(helicopter.GetTransform().Position().y, kHover.y - 10) << "it drops out of the sky";
}

// Two legs without a Shoot action must give two "Fly" and "StopFly" pairs, one approach warning
// for the whole trip and a kill at B but not at A.
TEST_F(HelicopterTest, WaypointsWithoutActionsAreFlownPastUntilTheLastKillsThePlayer) {
    Actor::WayPoint& a = WayPointAt("A", {0, 10, 3});
    Actor::WayPoint& b = WayPointAt("B", {0, 10, 6});
    HelicopterEnemy& helicopter = Helicopter({&a, &b});
    helicopter.StartMoving();
    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }, 5));
    EXPECT_LE(engine::Distance(helicopter.GetTransform().Position(), b.GetTransform().Position()), 0.1f);
    tw.Frames(2);
    // At A "StopFly" and "Fly" come in the same frame; the animator plays them one after the other.
    EXPECT_EQ(triggers.Count("Fly"), 2);
    EXPECT_EQ(triggers.Count("StopFly"), 2);
    EXPECT_EQ(triggers.States().back(), "StopFly");
    EXPECT_EQ(killedAt.size(), 1u);
    EXPECT_EQ(warnings, (std::vector<std::string>{helicopter._approachWarning}));
    EXPECT_TRUE(Flashes().empty());
}

}  // namespace
}  // namespace sniper::testing
