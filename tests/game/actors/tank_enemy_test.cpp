/*
 * Takes a tank through its shot, its drive and its death, timed against kAimPause and
 * kReloadPause. A shot waits for the first pause, then makes the muzzle flash, shakes the camera
 * and destroys the target building, and waits for the second pause before the tank drives on or,
 * at its last waypoint, kills the player. A hit on the weak point ends all this and throws the
 * turret off if it has a body of its own. Level and camera shake belong to the scene, so
 * SetUpScene() has to follow each Scene().Clear().
 */
#include "game/actors/tank_enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "game/actors/camera_shake.h"
#include "game/flow/level.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::TankEnemy;
using Type = WayPointAction::ActionType;

class TankTest : public ActorFixture {
protected:
    // The extra microsecond absorbs rounding where a bound falls on a whole number of frames.
    static constexpr double kFrame = 1.0 / 60.0 + 1e-6;
    // Time from the start of a shot to the kill when the tank already stands at its last waypoint.
    static constexpr double kShootLength = TankEnemy::kAimPause + TankEnemy::kReloadPause;

    TankTest() { SetUpScene(); }

    /// The level and a camera shake with a default shake; again after Scene().Clear().
    void SetUpScene() {
        level = &Object("Level").Add<Level>();
        // Points the shared instance at the new level, since after a clear the previous one is
        // gone.
        Level::SetInstance(level);
        engine::SceneObject& cameras = Object("Cameras");
        shake = &cameras.Add<CameraShake>();
        shake->targets.emplace_back(&Object("Camera", {}, &cameras).GetTransform());
        shake->duration = 0.5f;
        shake->magnitude = 0.1f;
        tw.Frames(1);
    }

    /// A tank at the origin facing +Z with a turret (optionally with its own body) and the gun's
    /// muzzle at the turret's front.
    TankEnemy& Tank(std::vector<Actor::WayPoint*> path, bool turretBody = true) {
        // Inactive until body, turret, muzzle and flash template are in place.
        engine::SceneObject& object = Inactive("Tank");
        auto& body = object.Add<engine::RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        TankEnemy& tank = SetUpActor<TankEnemy>(object, 1, std::move(path), {1});
        tank._rigidbody = &body;
        engine::SceneObject& turretObject = Object("Turret", {0, 1, 0}, &object);
        turretObject.Add<engine::BoxCollider>();
        // Kinematic, so the turret rides with the tank until death releases it.
        if (turretBody) turretObject.Add<engine::RigidBody>().SetKinematic(true);
        turret = &turretObject.GetTransform();
        tank._movement->_tower = turret;
        // With the tank at the origin the muzzle is at (0, 1, 2), apart from both tank and turret,
        // so a flash or hit taken from the wrong point would be noticed.
        muzzle = &Object("Muzzle", {0, 0, 2}, &turretObject).GetTransform();
        tank._shotVFXPoint = muzzle;
        tank._shotVFXTemplate = engine::AssetRef<engine::Template>(
            std::make_shared<engine::Template>(engine::SceneObject::Create("Flash")));
        object.SetActive(true);
        tank.PlayerKilled.Add(this, [this] { killedAt.push_back(Now()); });
        tank.ThreatStarted.Add(this, [this](const std::string& warning) { warnings.push_back(warning); });
        tw.Frames(1);
        return tank;
    }

    /// The muzzle-effect copies made so far (they live under the level).
    std::vector<engine::SceneObject*> Flashes() const {
        std::vector<engine::SceneObject*> flashes;
        for (const auto& child : level->Owner().Children()) {
            // Copies are recognized by the template's name with "(Clone)" added; renaming the
            // template in Tank() means changing this too.
            if (child->Name() == "Flash(Clone)") flashes.push_back(child.get());
        }
        return flashes;
    }

    // The first two are renewed by SetUpScene() and the next two by Tank(). After Scene().Clear()
    // they dangle until then.
    Level* level = nullptr;
    CameraShake* shake = nullptr;
    engine::Transform* turret = nullptr;
    engine::Transform* muzzle = nullptr;
    std::vector<double> killedAt;
    std::vector<std::string> warnings;
};

TEST_F(TankTest, AShotWaitsShakesHitsAnyBuildingFromTheMuzzleAndPausesBeforeTheKill) {
    enum class Target { Standing, AlreadyDown, NoBuilding };
    struct Case {
        const char* name;
        Target target;
    };
    for (Case c :
         {Case{"standing building", Target::Standing}, Case{"building already down", Target::AlreadyDown},
          Case{"no building", Target::NoBuilding}}) {
        SCOPED_TRACE(c.name);
        destroyedAt.clear();
        killedAt.clear();
        warnings.clear();
        // In the case without a building this plain object stays the target, so the shot has
        // something to aim at but nothing to destroy.
        engine::Transform* target = &Object("Crowd", {0, 0, 20}).GetTransform();
        Building* building = nullptr;
        if (c.target != Target::NoBuilding) {
            building = &TargetBuilding("House", {0, 0, 20});
            if (c.target == Target::AlreadyDown) building->Destroy({0, 0, 0});
            target = &building->GetTransform();
        }
        // Counted after the building may have been knocked down in advance, so only hits by the
        // tank's shot make a difference.
        const size_t hitsBefore = destroyedAt.size();
        Actor::WayPoint& post = WayPointAt("Post", {}, {Action(Type::Shoot, target)});
        TankEnemy& tank = Tank({&post});

        const double start = Now();
        tank.StartMoving();  // already at its only waypoint: the shot starts now
        // Stops two frames short of the pause to show that nothing happens early; the wait below
        // then catches the shot itself.
        tw.Seconds(TankEnemy::kAimPause - 2 * kFrame);
        EXPECT_TRUE(Flashes().empty());
        EXPECT_FALSE(shake->isShaking);
        EXPECT_EQ(destroyedAt.size(), hitsBefore);

        ASSERT_TRUE(RunUntil([&] { return !Flashes().empty(); }, 1));
        EXPECT_NEAR(Now() - start, TankEnemy::kAimPause, 2 * kFrame);
        EXPECT_TRUE(shake->isShaking);
        const engine::SceneObject* flash = Flashes().front();
        EXPECT_LT(engine::Distance(flash->GetTransform().Position(), muzzle->Position()), 1e-4f);
        EXPECT_LT(engine::Angle(flash->GetTransform().Rotation(), engine::kIdentity), 1e-3f);
        // Checked in the same frame in which the flash appeared, so the hit does not lag behind
        // it.
        EXPECT_EQ(destroyedAt.size(), hitsBefore + (building ? 1 : 0)) << "a building is hit even when down";
        if (c.target == Target::Standing) {
            tw.Frames(2);
            EXPECT_LT(engine::Distance(
                          SourceDirection(*building),
                          engine::Normalized(building->GetTransform().Position() - muzzle->Position())),
                      1e-3f)
                << "hit from the muzzle";
        }

        ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }, 5));
        EXPECT_NEAR(killedAt[0] - start, kShootLength, 3 * kFrame);
        EXPECT_EQ(Flashes().size(), 1u);
        // The tank starts at its last waypoint, so the approach warning comes before the shot. The
        // attack warning follows only for a building that still stands.
        std::vector<std::string> expected{tank._approachWarning};
        if (c.target == Target::Standing) expected.push_back(tank._attackWarning);
        EXPECT_EQ(warnings, expected);
        // Clears building, waypoint and tank for the next case, then restores the level and shake
        // it took along.
        Scene().Clear();
        SetUpScene();
    }
}

TEST_F(TankTest, ItAimsItsTurretFiresAndDrivesOnThenKillsThePlayerAtTheEnd) {
    Building& building = TargetBuilding("Tower", {20, 0, 20});
    // The three actions share one target, so the turret has to turn before the shot; the second
    // waypoint gives the tank somewhere to go afterwards.
    Actor::WayPoint& post =
        WayPointAt("Post", {0, 0, 2},
                   {Action(Type::Look, &building.GetTransform()), Action(Type::Aim, &building.GetTransform()),
                    Action(Type::Shoot, &building.GetTransform())});
    Actor::WayPoint& end = WayPointAt("End", {0, 0, 6});
    TankEnemy& tank = Tank({&post, &end});

    tank.StartMoving();
    ASSERT_TRUE(RunUntil([&] { return !destroyedAt.empty(); }, 10));
    const engine::Vec3 toBuilding = building.GetTransform().Position() - turret->Position();
    // Only the heading is compared, as the turret sits above the building's origin. From the post
    // at z = 2 the flat offset is about (20, 0, 18), some 48 degrees to the right of the tank's
    // forward.
    const engine::Vec3 flat = engine::Normalized(engine::Vec3(toBuilding.x, 0, toBuilding.z));
    EXPECT_LT(
        engine::Distance(engine::Normalized(engine::Vec3(turret->Forward().x, 0, turret->Forward().z)), flat),
        0.01f)
        << "the turret faces the building when it fires";
    EXPECT_EQ(warnings, (std::vector<std::string>{tank._attackWarning}));
    const double shotAt = destroyedAt[0];

    ASSERT_TRUE(RunUntil([&] { return !killedAt.empty(); }, 10));
    // A lower bound only, because the drive from z = 2 to z = 6 adds its own time to the pause.
    EXPECT_GT(killedAt[0] - shotAt, TankEnemy::kReloadPause - kFrame) << "it drives on only after the pause";
    EXPECT_LE(engine::Distance(tank.GetTransform().Position(), end.GetTransform().Position()), 0.1f);
    // The reverse of the single waypoint case: here the shot comes first, and the approach to the
    // last waypoint after it.
    EXPECT_EQ(warnings, (std::vector<std::string>{tank._attackWarning, tank._approachWarning}));
    EXPECT_EQ(destroyedAt.size(), 1u);
}

TEST_F(TankTest, DestroyedMidAimItNeverFiresAndItsTurretFliesUpTumblingOneWay) {
    // Several tanks, so that a spin drawn on the wrong side of zero would show.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        destroyedAt.clear();
        killedAt.clear();
        Building& building = TargetBuilding("House", {0, 0, 20});
        Actor::WayPoint& post = WayPointAt("Post", {}, {Action(Type::Shoot, &building.GetTransform())});
        TankEnemy& tank = Tank({&post});
        int died = 0;
        tank.Died.Add(this, [&](Actor::Actor&) { ++died; });

        tank.StartMoving();
        // Half way through the aim, so a shot is pending when the tank dies.
        tw.Seconds(TankEnemy::kAimPause / 2);
        const engine::Vec3 turretBefore = turret->Position();
        tank._weakPoints[0]->GetHit(1);
        EXPECT_EQ(died, 1);
        EXPECT_TRUE(shake->isShaking) << "the death shakes the camera";
        auto* body = turret->Owner().Get<engine::RigidBody>();
        EXPECT_FALSE(body->IsKinematic());
        // The push and spin show in the body only once the physics has stepped.
        tw.Frames(2);
        const engine::Vec3 spin = body->AngularVelocity();
        // One way means that no component is positive, apart from rounding; each axis is checked
        // by itself.
        EXPECT_LE(spin.x, 1e-4f);
        EXPECT_LE(spin.y, 1e-4f);
        EXPECT_LE(spin.z, 1e-4f);
        EXPECT_GT(turret->Position().y, turretBefore.y) << "blown up from below";

        // Covers a full shot and its pause counted from the death, so a pending shot or kill that
        // survived it would have come by now.
        tw.Seconds(kShootLength);
        EXPECT_TRUE(Flashes().empty());
        EXPECT_TRUE(destroyedAt.empty());
        EXPECT_TRUE(killedAt.empty());
        Scene().Clear();
        SetUpScene();
    }
}

TEST_F(TankTest, ATurretWithoutItsOwnBodyStaysOnTheWreck) {
    Actor::WayPoint& post = WayPointAt("Post", {});
    // The turret still has a collider but no rigid body, so there is nothing to throw and it must
    // remain a child of the tank.
    TankEnemy& tank = Tank({&post}, false);
    int died = 0;
    tank.Died.Add(this, [&](Actor::Actor&) { ++died; });
    const engine::Vec3 turretBefore = turret->Position();
    tank._weakPoints[0]->GetHit(1);
    tw.Seconds(1);
    EXPECT_EQ(died, 1);
    EXPECT_LT(engine::Distance(turret->Position(), turretBefore), 1e-4f);
    EXPECT_EQ(turret->Parent(), &tank.GetTransform());
}

}  // namespace
}  // namespace sniper::testing
