/*
 * Flies a plane to one of its two ends: shot down, or crashed into a death volume. A hit on a weak
 * point raises Died, frees the body to fall and turns the nose down; if the destroyed point
 * belongs to a wing, that wing also comes apart into pieces handed to the level. A crash instead
 * explodes, stops the plane and raises PlayerKilled. The tests tell the two apart by the died and
 * killed counters, and read the trails, propeller and camera shake for the effects. Level and
 * camera shake must exist before the plane does.
 */
#include "game/actors/plane_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "game/actors/camera_shake.h"
#include "game/actors/death_trigger.h"
#include "game/actors/rotator.h"
#include "game/flow/level.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::PlaneEnemy;

// Assembles a plane with two breakable wings and keeps pointers to its parts. The pointers do not
// own anything and go stale once the scene is cleared.
class PlaneTest : public ActorFixture {
protected:
    static constexpr engine::Vec3 kStart{0, 20, 0};
    /// The shake's own length; the crash asks for 1 s.
    static constexpr float kDefaultShake = 0.25f;

    // The parts of one wing as built, so a test can hit its weak point and then check its trail
    // and pieces without searching the hierarchy.
    struct Wing {
        engine::Transform* wing = nullptr;
        Actor::WeakPoint* weakPoint = nullptr;
        engine::ParticleSystem* trail = nullptr;
        std::vector<engine::RigidBody*> pieces;
    };

    PlaneTest() {
        level = &Object("Level").Add<Level>();
        Level::SetInstance(level);
        shake = &Object("Cameras").Add<CameraShake>();
        shake->duration = kDefaultShake;
        shake->magnitude = 0.1f;
    }

    static engine::ParticleSystem& Effect(engine::SceneObject& object) {
        auto& effect = object.Add<engine::ParticleSystem>();
        // Off until played, so an effect found running was started by the plane or by the fixture
        // on purpose.
        effect.main.playOnAwake = false;
        return effect;
    }

    /// A plane at kStart facing +Z, a fuselage weak point first in its list, then a wing on each
    /// side with a weak point of `wingHP`, a trail and `pieces` loose pieces.
    PlaneEnemy& Plane(std::vector<Actor::WayPoint*> path, int wingHP = 1, int pieces = 1) {
        engine::SceneObject& object = Inactive("Plane", kStart);
        // The box reaches 2 m ahead of the plane's centre, which decides where its nose meets a
        // volume.
        object.Add<engine::BoxCollider>().SetSize({2, 1, 4});
        body = &object.Add<engine::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        // Health is 1 whatever `wingHP` is, so any hit of 1 brings the plane down, even if the
        // wing's point survives it.
        PlaneEnemy& plane = SetUpActor<PlaneEnemy>(object, 1, std::move(path), {1});
        plane._rigidbody = body;
        for (float side : {-1.0f, 1.0f}) {
            Wing w;
            engine::SceneObject& wing =
                Object(side < 0 ? "LeftWing" : "RightWing", {3 * side, 0, 0}, &object);
            w.wing = &wing.GetTransform();
            w.weakPoint = &AddWeakPoint(wing, wingHP, "Weak");
            w.trail = &Effect(Object("Trail", {side, 0, -1}, &wing));
            for (int i = 0; i < pieces; ++i) {
                auto& piece =
                    Object("Piece" + std::to_string(i), {side, 0.5f, 0}, &wing).Add<engine::RigidBody>();
                // Kinematic pieces ride along with the wing; losing that flag is how a test sees
                // that they broke off.
                piece.SetKinematic(true);
                w.pieces.push_back(&piece);
            }
            // Added after the fuselage point, which gives index 0 to the fuselage, 1 to the left
            // wing and 2 to the right.
            plane._weakPoints.emplace_back(w.weakPoint);
            plane.wings.emplace_back(w.wing);
            // Left first, then right, and added to what is already there: a test that builds a
            // second plane must empty the list beforehand.
            wingsBuilt.push_back(w);
        }
        propeller = &Object("Propeller", {0, 0, 2}, &object).Add<Rotator>();
        propeller->_rotationSpeed = {0, 0, 900};
        // Keeps the propeller still until the plane sets off, so its turning can be put down to
        // StartMoving.
        propeller->_rotateFromAwake = false;
        plane._engines.emplace_back(propeller);
        engineTrail = &Effect(Object("EngineTrail", {0, 0, -2}, &object));
        plane._engineVFXs.emplace_back(engineTrail);
        explosion = &Effect(Object("Explosion", {}, &object));
        plane._explosionVFX = explosion;
        object.SetActive(true);
        plane.PlayerKilled.Add(this, [this] { ++killed; });
        plane.Died.Add(this, [this](Actor::Actor&) { ++died; });
        plane.ThreatStarted.Add(this, [this](const std::string& warning) { warnings.push_back(warning); });
        tw.Frames(1);
        // The wing trails are started by hand here, since a trail that never ran could not show
        // that breaking a wing stops it.
        for (const Wing& w : wingsBuilt)
            w.trail->Play();
        return plane;
    }

    /// Volume marked by a DeathTrigger.
    void DeathVolume(engine::Vec3 position, engine::Vec3 size) {
        engine::SceneObject& volume = Object("DeathVolume", position);
        auto& box = volume.Add<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        volume.Add<Actor::DeathTrigger>();
    }

    // Attached means all of these at once: the wing still hangs below the plane, its trail runs,
    // and each piece is a kinematic child of the wing.
    void ExpectWingAttached(const Wing& w, engine::SceneObject& plane) {
        EXPECT_TRUE(w.wing->Owner().IsDescendantOf(plane));
        EXPECT_TRUE(w.trail->IsEmitting());
        for (engine::RigidBody* piece : w.pieces) {
            EXPECT_EQ(piece->GetTransform().Parent(), w.wing);
            EXPECT_TRUE(piece->IsKinematic());
        }
    }

    Level* level = nullptr;
    CameraShake* shake = nullptr;
    engine::RigidBody* body = nullptr;
    Rotator* propeller = nullptr;
    engine::ParticleSystem* engineTrail = nullptr;
    engine::ParticleSystem* explosion = nullptr;
    std::vector<Wing> wingsBuilt;
    int killed = 0;
    int died = 0;
    std::vector<std::string> warnings;
};

TEST_F(PlaneTest, SetsOffWithTrailsAndSpinningPropellersAndAWarning) {
    Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
    PlaneEnemy& plane = Plane({&end});
    EXPECT_FALSE(engineTrail->IsEmitting());
    // Taken before StartMoving, as the rest position the spin is measured against.
    const engine::Quat still = propeller->GetTransform().LocalRotation();
    plane.StartMoving();
    tw.Seconds(0.5);
    EXPECT_TRUE(engineTrail->IsEmitting());
    EXPECT_GT(engine::Angle(propeller->GetTransform().LocalRotation(), still), 1.0f);
    EXPECT_GT(plane.GetTransform().Position().z, 1.0f);
    EXPECT_EQ(warnings, (std::vector<std::string>{"PLANE INCOMING!"}));
}

// The plane must fall in both cases, but a wing may break only when its own weak point is
// destroyed. In the first case a hit of 1 leaves the wing point 2 of its 3 while the plane's
// single health is used up.
TEST_F(PlaneTest, ShotDownWithoutABrokenWingPointItKeepsBothWingsAndStillDives) {
    struct Case {
        const char* name;
        int weakPoint;  // 0 the fuselage, 1 and 2 the wings
        int wingHP;
    };
    // A wing point with points left (the actor's health ran out first), or the fuselage's point,
    // which belongs to no wing.
    for (Case c : {Case{"wing point not destroyed", 1, 3}, Case{"destroyed point in no wing", 0, 3}}) {
        SCOPED_TRACE(c.name);
        // Plane() plays the trail of each listed wing, so entries left from the cleared scene
        // would be used after their objects are gone.
        wingsBuilt.clear();
        died = 0;
        Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
        PlaneEnemy& plane = Plane({&end}, c.wingHP);
        plane.StartMoving();
        tw.Seconds(0.3);
        // The axes are saved before the hit because the dive is measured against them: forward has
        // to turn to the old down, and up to the old forward.
        const engine::Vec3 down = -plane.GetTransform().Up();
        const engine::Vec3 forward = plane.GetTransform().Forward();
        const float height = plane.GetTransform().Position().y;

        plane._weakPoints[c.weakPoint]->GetHit(1);
        EXPECT_EQ(died, 1);
        EXPECT_TRUE(shake->isShaking);
        EXPECT_FALSE(propeller->_working) << "the propellers spin down";
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(body->UseGravity());
        for (const Wing& w : wingsBuilt)
            ExpectWingAttached(w, plane.Owner());

        // The turn takes `_fallRotationTime`; the extra 0.05 s is about three frames for it to
        // finish.
        tw.Seconds(plane._fallRotationTime + 0.05);
        EXPECT_GT(engine::Dot(plane.GetTransform().Forward(), down), 0.999f) << "nose-down";
        EXPECT_GT(engine::Dot(plane.GetTransform().Up(), forward), 0.999f) << "belly to where it flew";
        EXPECT_LT(plane.GetTransform().Position().y, height - 1);
        // The level and the camera shake go with the scene, so both are made again for the next
        // case.
        Scene().Clear();
        level = &Object("Level").Add<Level>();
        Level::SetInstance(level);
        shake = &Object("Cameras").Add<CameraShake>();
        shake->duration = kDefaultShake;
    }
}

// Breaks the right wing only, and checks that its piece changes parent without a jump in place or
// angle while the left wing stays whole.
TEST_F(PlaneTest, TheWingOfTheDestroyedPointBreaksOffUnderTheLevel) {
    Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
    PlaneEnemy& plane = Plane({&end});
    plane.StartMoving();
    tw.Seconds(0.3);
    const Wing& left = wingsBuilt[0];
    const Wing& right = wingsBuilt[1];
    engine::RigidBody& piece = *right.pieces[0];
    // The pose has to be read before the hit, which moves the piece to another parent at once.
    const engine::Vec3 before = piece.GetTransform().Position();
    const engine::Quat turned = piece.GetTransform().Rotation();

    right.weakPoint->GetHit(1);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(piece.GetTransform().Parent(), &level->GetTransform());
    EXPECT_LT(engine::Distance(piece.GetTransform().Position(), before), 1e-4f) << "it leaves where it was";
    EXPECT_LT(engine::Angle(piece.GetTransform().Rotation(), turned), 1e-3f);
    EXPECT_FALSE(piece.IsKinematic());
    EXPECT_FALSE(right.trail->IsEmitting());
    ExpectWingAttached(left, plane.Owner());

    tw.Seconds(0.2);
    // Gravity alone would take a loose piece down, so a rise of over 1 m in 0.2 s can only come
    // from the push it was given.
    EXPECT_GT(piece.GetTransform().Position().y, before.y + 1) << "thrown up and away";
    EXPECT_GT(engine::Distance(piece.GetTransform().Position(), right.wing->Position()), 1.0f)
        << "no longer carried by the plane";
}

TEST_F(PlaneTest, BrokenWingPiecesNeverTumbleThePositiveWay) {
    // Forty pieces draw 120 torque factors; with no collider a piece turns like a ball, so each
    // axis of its spin has the sign of its torque.
    Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
    PlaneEnemy& plane = Plane({&end}, 1, 40);
    plane.StartMoving();
    tw.Frames(2);
    wingsBuilt[0].weakPoint->GetHit(1);
    // Torque becomes spin only in a physics step, and a frame need not contain one, so frames run
    // until the step number changes. Stopping at the first change reads the spin before more steps
    // alter it.
    const int64_t step = Clock().physicsStepNumber;
    while (Clock().physicsStepNumber == step)
        tw.Frames(1);
    // Each axis may be clearly negative or zero. Counting both kinds shows that the factors vary,
    // and are not all zero or all negative; a faint spin between the two limits counts as neither.
    int negative = 0;
    int zero = 0;
    for (engine::RigidBody* piece : wingsBuilt[0].pieces) {
        for (int axis = 0; axis < 3; ++axis) {
            const float spin = piece->AngularVelocity()[axis];
            EXPECT_LE(spin, 1e-4f);
            negative += spin < -0.1f ? 1 : 0;
            zero += std::abs(spin) <= 1e-4f ? 1 : 0;
        }
    }
    EXPECT_GT(negative, 0);
    EXPECT_GT(zero, 0);
}

// The volume is 2 m deep around z = 15, so its near face is at 14. With the nose 2 m ahead of the
// centre, the plane should stop near z = 12.
TEST_F(PlaneTest, FlyingIntoADeathVolumeItExplodesThereAndKillsThePlayer) {
    Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
    DeathVolume({0, 20, 15}, {6, 6, 2});
    PlaneEnemy& plane = Plane({&end});
    plane.StartMoving();
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 10));
    const engine::Vec3 crash = plane.GetTransform().Position();
    EXPECT_NEAR(crash.z, 12, 1) << "where its nose met the volume";
    EXPECT_TRUE(explosion->IsPlaying());
    EXPECT_FALSE(engineTrail->IsEmitting());
    EXPECT_TRUE(shake->isShaking);

    // Waits 0.5 s, twice the default length of 0.25 s: a shake still running has to be using the
    // crash's own length.
    tw.Seconds(2 * kDefaultShake);
    EXPECT_TRUE(shake->isShaking) << "the crash shakes for a whole second";
    // Now 1.5 s after the crash, past the one second asked for.
    tw.Seconds(1);
    EXPECT_FALSE(shake->isShaking);
    // The plane has stayed at the volume all this time, yet the kill is raised once, and a crash
    // does not count as Died.
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(died, 0);
    EXPECT_LT(engine::Distance(plane.GetTransform().Position(), crash), 1e-3f) << "it stops where it crashed";
}

// The same kind of volume that ends a flight must do nothing to a plane already shot down: no
// explosion and no PlayerKilled.
TEST_F(PlaneTest, AShotDownPlaneFallingThroughADeathVolumeKillsNobody) {
    Actor::WayPoint& end = WayPointAt("End", {0, 20, 50});
    DeathVolume({0, 10, 0}, {20, 2, 20});
    PlaneEnemy& plane = Plane({&end});
    plane.StartMoving();
    tw.Frames(2);
    plane._weakPoints[0]->GetHit(1);
    // The volume spans y from 9 to 11, so a plane below 5 has left that height behind.
    ASSERT_TRUE(RunUntil([&] { return plane.GetTransform().Position().y < 5; }, 5));
    EXPECT_EQ(killed, 0);
    EXPECT_FALSE(explosion->IsPlaying());
}

}  // namespace
}  // namespace sniper::testing
