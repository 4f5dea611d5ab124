/*
 * Flies a rocket along a spline towards a trigger volume and compares the two ends the flight can
 * have. Reaching the volume destroys the listed buildings, raises PlayerKilled and plays the
 * explosion; a hit on the weak point raises Died and does none of that. In both cases the model is
 * hidden and the mover stops. Buildings and player write to one shared list, so their order
 * relative to each other can be checked.
 */
#include "game/actors/rocket_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "game/actors/death_trigger.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::RocketEnemy;

class RocketTest : public ActorFixture {
protected:
    /// A rocket launched at (0, 10, 0) along a straight spline to (0, 10, 40), through a death
    /// volume around z = 20.
    RocketEnemy& Rocket(std::vector<Building*> targets) {
        auto& path = Object("Path").Add<engine::SplinePath>();
        path.points = {{0, 10, 0}, {0, 10, 20}, {0, 10, 40}};
        engine::SceneObject& volume = Object("DeathVolume", {0, 10, 20});
        auto& box = volume.Add<engine::BoxCollider>();
        // Only 1 m thick along the flight, so its near face is at z = 19.5.
        box.SetSize({10, 10, 1});
        box.SetTrigger(true);
        volume.Add<Actor::DeathTrigger>();

        engine::SceneObject& object = Inactive("Rocket", {0, 10, 0});
        object.Add<engine::BoxCollider>().SetSize({0.5f, 0.5f, 2});
        auto& body = object.Add<engine::RigidBody>();
        // The spline mover carries the rocket, so physics must not push it or pull it down.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        RocketEnemy& rocket = SetUpActor<RocketEnemy>(object, 1, {}, {1});
        rocket._rigidbody = &body;
        mover = &object.Add<engine::SplineMover>();
        mover->path = &path;
        mover->speed = 20;
        rocket._pathMover = mover;
        model = &Object("Model", {}, &object);
        explosion = &Object("Explosion", {}, &object).Add<engine::ParticleSystem>();
        // Without this the effect could be playing from activation, and IsPlaying would say
        // nothing about a hit.
        explosion->main.playOnAwake = false;
        rocket._explosionVFX = explosion;
        rocket._model = model;
        for (Building* building : targets)
            rocket.destroyBuildings.emplace_back(building);
        object.SetActive(true);
        // Stores the position at the moment of the event, so that the test can later check both
        // the place of impact and that the rocket stayed there.
        rocket.PlayerKilled.Add(this, [this, &rocket] {
            killedAt.push_back(rocket.GetTransform().Position());
            hitOrder.push_back("player");
        });
        rocket.Died.Add(this, [this](Actor::Actor&) { ++died; });
        rocket.ThreatStarted.Add(this, [this](const std::string& warning) { warnings.push_back(warning); });
        tw.Frames(1);
        return rocket;
    }
    Building& Target(const std::string& name, engine::Vec3 position) {
        Building& building = TargetBuilding(name, position);
        building.Destroyed.Add(this, [this](Building& b) { hitOrder.push_back(b.Owner().Name()); });
        return building;
    }

    // Set anew by each Rocket() call; they dangle after Scene().Clear().
    engine::SplineMover* mover = nullptr;
    engine::SceneObject* model = nullptr;
    engine::ParticleSystem* explosion = nullptr;
    std::vector<engine::Vec3> killedAt;
    std::vector<std::string> hitOrder;
    std::vector<std::string> warnings;
    int died = 0;
};

TEST_F(RocketTest, AHitDestroysItsBuildingsInOrderThenKillsThePlayer) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
    };
    for (const Case& c :
         {Case{"two buildings", {"Bank", "Mall", "player"}}, Case{"no building", {"player"}}}) {
        SCOPED_TRACE(c.name);
        killedAt.clear();
        hitOrder.clear();
        warnings.clear();
        std::vector<Building*> targets;
        // The expected order also tells whether the case has buildings: a lone "player" entry
        // means none.
        if (c.order.size() > 1) targets = {&Target("Bank", {10, 0, 30}), &Target("Mall", {-10, 0, 30})};
        RocketEnemy& rocket = Rocket(targets);
        rocket.StartMoving();
        EXPECT_EQ(warnings, (std::vector<std::string>{"ROCKET INCOMING!"}));
        ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }, 5));
        EXPECT_EQ(hitOrder, c.order);
        // The rocket's box is 2 m long, so its front meets the face at 19.5 when its centre is
        // near 18.5. At 20 m/s a frame covers a third of a metre, which the range 18 to 20 leaves
        // room for.
        EXPECT_NEAR(killedAt[0].z, 19, 1) << "at the volume";
        EXPECT_FALSE(model->ActiveSelf());
        EXPECT_TRUE(explosion->IsPlaying());
        EXPECT_FALSE(mover->IsMoving());

        // Time enough for 20 m more, so a rocket still moving or killing twice would show.
        tw.Seconds(1);
        EXPECT_EQ(killedAt.size(), 1u);
        EXPECT_LT(engine::Distance(rocket.GetTransform().Position(), killedAt[0]), 1e-3f);
        EXPECT_EQ(died, 0);
        for (Building* building : targets) {
            // For Bank and an impact near (0, 10, 19), the expected direction is roughly (10, -10,
            // 11) normalized.
            EXPECT_LT(engine::Distance(SourceDirection(*building),
                                       engine::Normalized(building->GetTransform().Position() - killedAt[0])),
                      1e-3f)
                << "hit from the rocket";
        }
        // Removes the old path and death volume, which the next case creates again.
        Scene().Clear();
    }
}

TEST_F(RocketTest, ShotDownItsBodyVanishesWhereItWasWithoutAnExplosion) {
    Building& bank = Target("Bank", {10, 0, 30});
    RocketEnemy& rocket = Rocket({&bank});
    rocket.StartMoving();
    // At 20 m/s the rocket has covered about 6 m, well short of the volume.
    tw.Seconds(0.3);
    rocket._weakPoints[0]->GetHit(1);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_FALSE(mover->IsMoving());
    const engine::Vec3 shot = rocket.GetTransform().Position();
    // Long enough to fly the whole 40 m path, so a rocket that had not really stopped would have
    // reached the volume.
    tw.Seconds(3);
    EXPECT_LT(engine::Distance(rocket.GetTransform().Position(), shot), 1e-3f);
    EXPECT_FALSE(explosion->IsPlaying());
    EXPECT_TRUE(killedAt.empty());
    EXPECT_FALSE(bank.IsDestroyed());
}

}  // namespace
}  // namespace sniper::testing
