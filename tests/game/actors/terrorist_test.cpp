/*
 * Follows a paratrooper from the carrier through jump, landing, pause and run, and breaks the
 * sequence off at different points with a hit. The jump moves it under the level, makes its body
 * dynamic and holds its limbs kinematic; contact with the ground makes the body kinematic again
 * and fires "Land", and after kRunDelay it runs along its path. Tests about the later stages skip
 * the flight by calling LandByHand() after Make(). Death turns the limbs loose and hands the
 * dynamite over to the level.
 */
#include "game/actors/terrorist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_events.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/contact.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/actors/ground.h"
#include "game/actors/ragdoll_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/setup/game_world.h"
#include "tests/game/actors/drop_in_fixture.h"
#include "tests/game/actors/ragdoll_fixture.h"

namespace sniper::testing {
namespace {

using Actor::Terrorist;

class TerroristTest : public DropInFixture {
protected:
    /// A terrorist on the carrier facing +X: a kinematic body that does not turn, a ragdoll of a
    /// spine and a head (loose until the jump), the animated model, a parachute and a backpack,
    /// dynamite and a death effect.
    Terrorist& Make(std::vector<Actor::WayPoint*> path) {
        // Placed under the carrier, so that leaving it shows as a change of parent.
        engine::SceneObject& object = Inactive("Terrorist", kCarrier, &carrier->Owner());
        // Turned away from the default +Z, so that a push along its own forward can be told from
        // one along the world's z axis.
        object.GetTransform().SetRotation(engine::LookRotation({1, 0, 0}, {0, 1, 0}));
        object.Add<engine::BoxCollider>().SetSize({0.5f, 1, 0.5f});
        body = &object.Add<engine::RigidBody>();
        body->SetMass(2);
        body->SetKinematic(true);
        // Death has to lift this freeze, which the shooting test checks.
        body->SetFreezeRotation(true);
        spine = &AddBodyPart(object, "Spine", {0, 0.3f, 0});
        head = &AddBodyPart(spine->Owner(), "Head", {0, 0.3f, 0});
        // AddBodyPart makes them kinematic; undone here so that the jump has to hold them itself.
        for (engine::RigidBody* part : {spine, head})
            part->SetKinematic(false);
        dynamite = &AddBodyPart(object, "Dynamite", {0.3f, 0, 0});
        auto& ragdoll = object.Add<Actor::RagdollController>();
        ragdoll._head = head;

        Terrorist& terrorist = SetUpActor<Terrorist>(object, 1, std::move(path), {1});
        terrorist._rigidbody = body;
        terrorist._delayBeforeJump = kDelay;
        terrorist._jumpForce = kJumpForce;
        animator = &Object("Model", {}, &object).Add<engine::Animator>();
        triggers.Attach(*animator, {"Land", "Die", std::string(Terrorist::GotDynamiteState)});
        engine::AnimatorParameter run;
        run.name = Terrorist::RunBool;
        run.type = engine::AnimatorParameterType::Bool;
        animator->controller->AddParameter(run);
        terrorist._animator = animator;
        parachute = &Object("Parachute", {0, 2, 0}, &object).GetTransform();
        // An up vector of (1, 1, 0) rolls the parachute by 45 degrees, so a rotation lost when it
        // is detached would show.
        parachute->SetLocalRotation(engine::LookRotation({0, 0, 1}, {1, 1, 0}));
        terrorist._parachute = parachute;
        terrorist._parashuteSMR = &Object("ParachuteMesh", {}, &object).Add<engine::SkinnedMeshRenderer>();
        terrorist._backPackSMR = &Object("BackPack", {}, &object).Add<engine::SkinnedMeshRenderer>();
        terrorist._dynamite = &dynamite->GetTransform();
        deathEffect = &Object("DeathEffect", {}, &object).Add<engine::ParticleSystem>();
        // Off, so that a playing effect can only come from the death.
        deathEffect->main.playOnAwake = false;
        terrorist._VFXDeath = deathEffect;
        object.SetActive(true);
        Follow(terrorist);
        terrorist.Died.Add(this, [this](Actor::Actor&) { ++deaths; });
        tw.Frames(1);
        return terrorist;
    }

    /// Lands it by a contact made here, held in the air so that no other contact can.
    void LandByHand(Terrorist& terrorist, engine::Collider& on) {
        // Without gravity and with no push the body hovers. It is dynamic, as in a fall, so that
        // turning kinematic afterwards proves the landing was accepted.
        body->SetUseGravity(false);
        body->SetKinematic(false);
        engine::Contact contact;
        contact.collider = &on;
        terrorist.OnCollision(contact);
    }
    bool Runs() { return animator->GetBool(Terrorist::RunBool); }

    // Each Make() points these at the new terrorist. The trigger log and the death count are not
    // reset there, so a test that makes several must clear what it compares.
    engine::RigidBody* body = nullptr;
    engine::RigidBody* spine = nullptr;
    engine::RigidBody* head = nullptr;
    engine::RigidBody* dynamite = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* parachute = nullptr;
    engine::ParticleSystem* deathEffect = nullptr;
    TriggerLog triggers;
    int deaths = 0;
};

TEST_F(TerroristTest, JumpsWithItsLimbsHeldLandsRunsOffAndLoopsItsPath) {
    Actor::WayPoint& a = WayPointAt("A", {4, 0.5f, 0});
    Actor::WayPoint& b = WayPointAt("B", {4, 0.5f, 3});
    Terrorist& terrorist = Make({&a, &b});
    ASSERT_EQ(terrorist.Ragdoll(), terrorist.Get<Actor::RagdollController>());

    terrorist.StartMoving();
    // Stops a tenth of a second before the jump is due, then waits for the body to come loose.
    tw.Seconds(kDelay - 0.1);
    EXPECT_TRUE(body->IsKinematic()) << "still waiting on the carrier";
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(RunUntil([&] { return !body->IsKinematic(); }, 1));
    EXPECT_EQ(terrorist.GetTransform().Parent(), &level->GetTransform()) << "it leaves the carrier";
    EXPECT_EQ(warnings, (std::vector<std::string>{"PARATROOPER LANDING!"}));
    for (engine::RigidBody* part : {spine, head}) {
        EXPECT_TRUE(part->IsKinematic()) << part->Owner().Name() << " rides along";
    }
    tw.Frames(1);
    EXPECT_GT(body->Velocity().x, 0) << "pushed along its own forward";

    ASSERT_TRUE(RunUntil([&] { return triggers.Count("Land") == 1; }, 5));
    EXPECT_TRUE(body->IsKinematic());
    // The spine was built 0.3 m above the root; limbs left behind by the fall or falling on their
    // own would change that.
    const engine::Vec3 spineOffset = spine->Position() - terrorist.GetTransform().Position();
    EXPECT_NEAR(spineOffset.y, 0.3f, 0.05f) << "the limbs came down with it";
    // Looks just before the pause ends; the wait that follows allows half a second for the run to
    // begin.
    tw.Seconds(Terrorist::kRunDelay - 0.2);
    EXPECT_FALSE(Runs());
    EXPECT_TRUE(reached.empty()) << "a pause after the landing";
    ASSERT_TRUE(RunUntil([&] { return Runs(); }, 0.5));
    // Five arrivals are two full laps of A and B and the start of a third, so the path wraps round
    // more than once.
    ASSERT_TRUE(RunUntil([&] { return reached.size() >= 5; }, 20));
    EXPECT_EQ(reached, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
    EXPECT_EQ(triggers.Count("Land"), 1);
}

TEST_F(TerroristTest, ShotItFallsAsARagdollAndDropsItsDynamite) {
    Actor::WayPoint& a = WayPointAt("A", {0, 5, 20});
    Terrorist& terrorist = Make({&a});
    LandByHand(terrorist, *ground);
    tw.Seconds(Terrorist::kRunDelay + 0.1);
    ASSERT_TRUE(Runs());
    const engine::Vec3 dynamiteAt = dynamite->GetTransform().Position();

    terrorist._weakPoints[0]->GetHit(1);
    // Constraints are bit flags, so this masks out the rotation bits and expects none of them to
    // be left.
    EXPECT_EQ(body->Constraints() & engine::kFreezeRotation, 0) << "free to topple";
    EXPECT_FALSE(spine->IsKinematic());
    EXPECT_FALSE(head->IsKinematic());
    EXPECT_EQ(dynamite->GetTransform().Parent(), &level->GetTransform());
    // Changing the parent must keep the world position, so the dynamite starts its fall from where
    // it was carried.
    EXPECT_NEAR(engine::Distance(dynamite->GetTransform().Position(), dynamiteAt), 0, 1e-4f);
    EXPECT_FALSE(dynamite->IsKinematic());
    EXPECT_TRUE(deathEffect->IsPlaying());
    EXPECT_EQ(deaths, 1);
    const engine::Vec3 deadAt = terrorist.GetTransform().Position();
    tw.Seconds(1);
    EXPECT_EQ(triggers.Count("Die"), 1);
    EXPECT_LT(engine::Distance(terrorist.GetTransform().Position(), deadAt), 1e-3f)
        << "the dead stop running";
}

TEST_F(TerroristTest, OnlyTheGroundLandsItAndOnlyWhileItLives) {
    // An ordinary collider, to show that contact alone does not count as a landing.
    auto& crate = Object("Crate", {10, 0, 0}).Add<engine::BoxCollider>();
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
        Actor::WayPoint& a = WayPointAt("A", {0, 5, 2});
        Terrorist& terrorist = Make({&a});
        if (c.dead) terrorist._weakPoints[0]->GetHit(1);
        // The cast gives both arms of the conditional the common base type.
        LandByHand(terrorist, c.onGround ? static_cast<engine::Collider&>(*ground) : crate);
        tw.Seconds(Terrorist::kRunDelay + 0.5);
        EXPECT_EQ(triggers.Count("Land"), c.lands ? 1 : 0);
        EXPECT_EQ(body->IsKinematic(), c.lands);
        EXPECT_EQ(Runs(), c.lands);
        EXPECT_EQ(reached.size(), c.lands ? 1u : 0u);
        // Only the terrorist and its waypoint go; carrier, ground and level stay for the next
        // case.
        Scene().DestroyNow(terrorist.Owner());
        Scene().DestroyNow(a.Owner());
        tw.Frames(1);
    }
}

TEST_F(TerroristTest, ShotInThePauseAfterLandingItNeverRunsOff) {
    Actor::WayPoint& a = WayPointAt("A", {0, 5, 20});
    Terrorist& terrorist = Make({&a});
    LandByHand(terrorist, *ground);
    // Half the pause before the hit and a full one after it, so the moment at which the run would
    // have begun is well past.
    tw.Seconds(Terrorist::kRunDelay / 2);
    terrorist._weakPoints[0]->GetHit(1);
    tw.Seconds(Terrorist::kRunDelay);
    EXPECT_FALSE(Runs());
    EXPECT_TRUE(reached.empty());
}

TEST_F(TerroristTest, RemovingTheParachuteLeavesItBehindWhereItIs) {
    Terrorist& terrorist = Make({});
    const engine::Vec3 at = parachute->Position();
    const engine::Quat turned = parachute->Rotation();

    terrorist.RemoveParachute();
    EXPECT_EQ(parachute->Parent(), &level->GetTransform());
    EXPECT_EQ(terrorist._parashuteSMR->GetTransform().Parent(), &level->GetTransform());
    EXPECT_EQ(terrorist._backPackSMR->GetTransform().Parent(), &level->GetTransform());
    EXPECT_LT(engine::Distance(parachute->Position(), at), 1e-4f);
    // Opposite signs mean the same rotation, hence abs. A dot product of 0.9999 allows a
    // difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(parachute->Rotation(), turned)), 0.9999f);
    tw.Frames(1);
    EXPECT_EQ(triggers.Count(Terrorist::GotDynamiteState), 1);
    // Moves the former parent: a parachute still attached would be carried along.
    terrorist.GetTransform().SetPosition({3, 5, 0});
    EXPECT_LT(engine::Distance(parachute->Position(), at), 1e-4f) << "it no longer follows";
}

TEST_F(TerroristTest, TheLandingClipCanLeaveTheParachuteBehind) {
    // The clip event names its method by string, so the names must be registered before the
    // dispatch.
    RegisterEverything();
    Terrorist& terrorist = Make({});
    engine::ClipEvent event;
    event.function = "RemoveParachute";
    EXPECT_EQ(engine::AnimationEvents::Dispatch(terrorist.Owner(), event), 1);
    EXPECT_EQ(parachute->Parent(), &level->GetTransform());
}

TEST_F(TerroristTest, APathOfOneWayPointLeavesItStandingThere) {
    // Lies where the terrorist already stands, so it arrives without having to move.
    Actor::WayPoint& a = WayPointAt("A", kCarrier);
    Terrorist& terrorist = Make({&a});
    LandByHand(terrorist, *ground);
    tw.Seconds(Terrorist::kRunDelay + 0.5);
    EXPECT_EQ(reached, (std::vector<std::string>{"A"}));
    // A path that looped onto its only waypoint would report "A" again within these frames.
    tw.Frames(10);
    EXPECT_EQ(reached.size(), 1u);
}

}  // namespace
}  // namespace sniper::testing
