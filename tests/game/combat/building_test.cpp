/*
 * Calls Destroy on buildings made in code and checks what follows over simulated time. A building
 * can fall in two ways: by default its kinematic parts are released and thrown, and with
 * _useRigidbodyOption off it sinks to a target height while the camera shakes. The burst and
 * sinking tests configure an inactive object and activate it afterwards, so the building wakes up
 * with its parts and settings in place. The last test follows the events from single buildings up
 * to the manager's loss signal.
 */
#include "game/combat/building.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/camera_shake.h"
#include "game/combat/building_manager.h"
#include "game/flow/level.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

class BuildingTest : public ActorFixture {
protected:
    /// A building at (0, 0.5, 0): a wide base block at its centre and a small top block standing
    /// 4 units over the base's front face (z = -2).
    Building& BurstingBuilding(engine::Vec2 force, bool gravity = false) {
        engine::SceneObject& object = Inactive("Building", {0, 0.5f, 0});
        // Part positions are in world space: the base gets the same (0, 0.5, 0) as the building
        // that owns it.
        base = &Part(object, "Base", {0, 0.5f, 0}, {4, 1, 4}, gravity);
        top = &Part(object, "Top", {0, 4.5f, -2}, {1, 1, 1}, gravity);
        auto& building = object.Add<Building>();
        // The two values are the ends of the force range. Equal ends, as in {2, 2}, leave one
        // exact speed to expect.
        building._minMaxForce = force;
        object.SetActive(true);
        tw.Frames(1);
        return building;
    }
    engine::RigidBody& Part(engine::SceneObject& building, const char* name, engine::Vec3 position,
                            engine::Vec3 size, bool gravity) {
        engine::SceneObject& part = Object(name, position, &building);
        part.Add<engine::BoxCollider>().SetSize(size);
        auto& body = part.Add<engine::RigidBody>();
        // A kinematic part holds its place until the burst, so gravity, where it is on, first acts
        // after the release.
        body.SetKinematic(true);
        body.SetUseGravity(gravity);
        return body;
    }

    // Refilled together with top by each BurstingBuilding call; both are good until the scene is
    // cleared.
    engine::RigidBody* base = nullptr;
    engine::RigidBody* top = nullptr;
};

TEST_F(BuildingTest, BurstThrowsEveryPartAwayFromWhereTheAttackLands) {
    struct Case {
        const char* name;
        bool blocked;
        engine::Vec3 topDirection;
    };
    // At the height of the base's centre, so the ray runs level along +Z, and the base is pushed
    // to (0, 0, 2) whether the push starts at the hit point or at the source. The top block is
    // what tells the two cases apart: (0, 4, 0) from the hit point, (0, 4, 8) from the source.
    const engine::Vec3 source{0, 0.5f, -10};
    const Case cases[] = {
        // The ray meets the base's front face at (0, 0.5, -2), right under the top block.
        {"clear line", false, {0, 1, 0}},
        // A wall takes the ray: the parts fly away from the source itself.
        {"blocked", true, engine::Normalized(engine::Vec3(0, 4.5f, -2) - source)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's building and wall, which would otherwise still stand in the
        // ray's way.
        Scene().Clear();
        if (c.blocked) Object("Wall", {0, 0, -6}).Add<engine::BoxCollider>().SetSize({10, 10, 1});
        Building& building = BurstingBuilding({2, 2});
        building.Destroy(source);
        EXPECT_TRUE(building.IsDestroyed());
        tw.Frames(3);
        for (engine::RigidBody* part : {base, top})
            EXPECT_FALSE(part->IsKinematic());
        // Gravity is off in this test, so the velocity is the throw alone and can be held to a
        // tight tolerance.
        EXPECT_LT(engine::Distance(top->Velocity(), c.topDirection * 2.0f), 1e-3f);
        EXPECT_LT(engine::Distance(base->Velocity(), engine::Vec3(0, 0, 2)), 1e-3f);
    }
}

TEST_F(BuildingTest, WithoutForceThePartsSimplyFall) {
    Building& building = BurstingBuilding({0, 0}, true);
    building.Destroy({0, 0.5f, -10});
    tw.Seconds(0.3);
    // Free fall at 9.81 would give about -2.9 after 0.3 s, so -1 proves the fall without depending
    // on the exact step count.
    EXPECT_LT(top->Velocity().y, -1.0f);
    EXPECT_NEAR(top->Velocity().x, 0, 1e-4f);
    EXPECT_NEAR(top->Velocity().z, 0, 1e-4f);
}

TEST_F(BuildingTest, BurstEffectCopyGoesFiveSecondsLaterUnderTheLevel) {
    auto& level = Object("Level").Add<Level>();
    // Has to come before Destroy, because the effect's copy is looked for under this level.
    Level::SetInstance(&level);
    Building& building = BurstingBuilding({1, 1});
    engine::SceneObject& vfx = Object("Dust", {}, &building.Owner());
    vfx.Add<engine::ParticleSystem>();
    // The source effect is switched off, so an active, playing copy shows that the burst turned
    // the copy on itself.
    vfx.SetActive(false);
    building._destroyVFX = vfx.Get<engine::ParticleSystem>();

    building.Destroy({0, 0.5f, -10});
    ASSERT_EQ(level.Owner().ChildCount(), 1);
    // The reference turns empty when the copy is destroyed, which lets the test ask later whether
    // it is still there.
    engine::Ref<engine::SceneObject> copy = &level.Owner().Child(0);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(copy->Get<engine::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(copy->GetTransform().Position(), building.GetTransform().Position());
    // 4.9 s and then 0.2 s more bracket the five-second lifetime: present just before it, gone
    // just after.
    tw.Seconds(4.9);
    EXPECT_TRUE(copy);
    tw.Seconds(0.2);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(vfx.IsAlive()) << "the source stays";
}

TEST_F(BuildingTest, SinkingLandsExactlyAtTheTargetHeightAfterTheDuration) {
    struct Case {
        float duration;
    };
    for (Case c : {Case{2.0f}, Case{0.5f}, Case{0.0f}}) {
        SCOPED_TRACE(c.duration);
        engine::SceneObject& object = Inactive("Tower", {3, 36.9f, 7});
        auto& building = object.Add<Building>();
        building._useRigidbodyOption = false;
        building._targetPositionY = -49.41f;
        building._destroyDuration = c.duration;
        object.SetActive(true);

        building.Destroy({0, 0, 0});
        // With a duration of 0 there is no moment before the landing to look at, so that case goes
        // straight to the final height.
        if (c.duration > 0) {
            tw.Seconds(c.duration - 0.1);
            EXPECT_GT(object.GetTransform().LocalPosition().y, -49.41f);
        }
        tw.Seconds(0.15);
        // Compared without a tolerance: the end height has to be the target itself, not a sum of
        // small steps that comes close, and x and z must keep their 3 and 7.
        EXPECT_EQ(object.GetTransform().LocalPosition(), engine::Vec3(3, -49.41f, 7));
        tw.Seconds(1);
        EXPECT_EQ(object.GetTransform().LocalPosition(), engine::Vec3(3, -49.41f, 7));
    }
}

TEST_F(BuildingTest, CameraShakesOneShakeAfterAnotherWhileTheBuildingSinks) {
    engine::SceneObject& cameraObject = Object("Camera");
    auto& shake = Object("Shake").Add<CameraShake>();
    shake.targets.emplace_back(&cameraObject.GetTransform());
    shake.duration = 0.3f;
    shake.magnitude = 0.1f;
    engine::SceneObject& object = Inactive("Tower", {0, 10, 0});
    auto& dust = Object("Dust", {}, &object).Add<engine::ParticleSystem>();
    auto& building = object.Add<Building>();
    building._useRigidbodyOption = false;
    building._destroyDuration = 2;
    // Here the assigned particle system itself is checked, emitting during the descent and stopped
    // after it, while the burst test looks at a copy.
    building._destroyVFX = &dust;
    object.SetActive(true);
    tw.Frames(1);

    building.Destroy({0, 0, 0});
    EXPECT_TRUE(dust.IsEmitting());
    int framesWithoutShake = 0;
    int frames = 0;
    // Goes frame by frame from height 10 down to 0. At 60 frames a second the 2 s take about 120
    // passes, and roughly seven shakes of 0.3 s have to join up without a gap.
    while (object.GetTransform().LocalPosition().y > 0) {
        if (!shake.isShaking) ++framesWithoutShake;
        ++frames;
        tw.Frames(1);
    }
    EXPECT_GE(frames, 119) << "2 s of sinking";
    EXPECT_EQ(framesWithoutShake, 0) << "each 0.3 s shake is followed by the next at once";
    tw.Frames(1);
    EXPECT_FALSE(dust.IsEmitting());
    // Longer than one 0.3 s shake, so the last one has time to run out.
    tw.Seconds(0.5);
    EXPECT_FALSE(shake.isShaking) << "no new shake once the building is down";
}

TEST_F(BuildingTest, LevelIsLostOnlyWhenTheLastProtectedBuildingFalls) {
    std::vector<Building*> buildings;
    for (const char* name : {"Left", "Right", "Unlisted"}) {
        engine::SceneObject& object = Object(name);
        auto& building = object.Add<Building>();
        building._useRigidbodyOption = false;
        buildings.push_back(&building);
    }
    engine::SceneObject& managerObject = Inactive("Buildings");
    auto& manager = managerObject.Add<BuildingManager>();
    // The third building is left out of the list, so its fall must not count towards the loss.
    manager._buildings = {buildings[0], buildings[1]};
    managerObject.SetActive(true);
    int lost = 0;
    manager.AllBuildingsDestroyed.Add(this, [&] { ++lost; });
    int leftDestroyed = 0;
    buildings[0]->Destroyed.Add(this, [&](Building&) { ++leftDestroyed; });

    buildings[2]->Destroy({});
    buildings[0]->Destroy({});
    // Raises Destroyed a second time for the same building. Two listed buildings and two events
    // must still not add up to a loss, because the right one stands.
    buildings[0]->Destroy({});
    EXPECT_EQ(leftDestroyed, 2) << "a second attack destroys again";
    EXPECT_EQ(lost, 0);
    buildings[1]->Destroy({});
    EXPECT_EQ(lost, 1);
    // The loss is reported once; another attack after it must not repeat the signal.
    buildings[1]->Destroy({});
    EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace sniper::testing
