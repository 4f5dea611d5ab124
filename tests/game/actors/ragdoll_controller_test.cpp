

/*
 * Drives ragdoll activation on two bodies of different realism. The small fixture builds a
 * floating tree of equal parts with no joints and no gravity, so that the push alone accounts for
 * each velocity. The humanoid test joins its parts, turns gravity on and looks at where the heap
 * settles on a ground box. Both build the person inactive, fill in the controller's fields,
 * activate it and step some frames before ActivateRagdoll takes over. Since AddBodyPart leaves
 * parts kinematic with colliders off, a flip of either flag is the mark of activation.
 */
#include "game/actors/ragdoll_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/physics/joint_kinds.h"
#include "tests/game/actors/actor_fixture.h"
#include "tests/game/actors/ragdoll_fixture.h"
#include "tests/support/humanoid.h"

namespace sniper::testing {
namespace {

using Actor::RagdollController;
using engine::Vec3;

// Rounding can lift the dot product of two unit vectors slightly over 1, where acos gives NaN,
// hence the clamp. Neither vector may be zero, as it has no direction to normalize. For (3, 0, 4)
// and (0, 0, 1) the dot product is 0.8 and the result about 36.9.
float DegreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Unwraps the refs in order, so that EXPECT_EQ compares both the identity and the sequence of the
// bodies.
std::vector<engine::RigidBody*> Bodies(const std::vector<engine::Ref<engine::RigidBody>>& refs) {
    std::vector<engine::RigidBody*> bodies;
    for (const auto& ref : refs)
        bodies.push_back(ref.Get());
    return bodies;
}

class RagdollTest : public ActorFixture {
protected:
    // Also the centre of the explosion in the push test, and the point from which part offsets are
    // measured there.
    static constexpr Vec3 kAt{0, 10, 0};

    /// A person floating at kAt: a base body and box on the root, a spine with the head under
    /// it 2 m above the root and a foot 2 m below, all parts of equal mass.
    RagdollController& Person(bool footCollider = true) {
        // The object stays inactive while parts and fields are put in, so that activation meets
        // the whole tree and the final values.
        person = &Inactive("Person", kAt);
        baseCollider = &person->Add<engine::BoxCollider>();
        baseCollider->SetSize({0.2f, 0.2f, 0.2f});
        baseBody = &person->Add<engine::RigidBody>();
        // The base is not made kinematic here, so gravity must be off for it to float; the
        // activation test then sees it turn kinematic.
        baseBody->SetUseGravity(false);
        animator = &person->Add<engine::Animator>();
        // Starts off so that the creation test can tell that the controller switched it on.
        animator->SetEnabled(false);
        spine = &AddBodyPart(*person, "Spine", {0, 1, 0});
        // Hangs under the spine, not the root: 10 + 1 + 1 puts it at y = 12, and the collection
        // has to go deeper than direct children to find it.
        head = &AddBodyPart(spine->Owner(), "Head", {0, 1, 0});
        foot = &AddBodyPart(*person, "Foot", {0, -2, 0}, footCollider);
        auto& ragdoll = person->Add<RagdollController>();
        ragdoll._head = head;
        ragdoll._headForce = 50;
        // Has length 5, so its normalized form (0.6, 0, 0.8) differs clearly from what was put in.
        ragdoll._rigidbodiesForceDirection = {3, 0, 4};
        person->SetActive(true);
        tw.Frames(1);
        return ragdoll;
    }

    // These point into the latest person built. Each Person() call overwrites them, and they
    // dangle once that person is destroyed.
    engine::SceneObject* person = nullptr;
    engine::BoxCollider* baseCollider = nullptr;
    engine::RigidBody* baseBody = nullptr;
    engine::Animator* animator = nullptr;
    engine::RigidBody* spine = nullptr;
    engine::RigidBody* head = nullptr;
    engine::RigidBody* foot = nullptr;
};

TEST_F(RagdollTest, CreationCollectsTheSubTreeWithoutItsBase) {
    RagdollController& ragdoll = Person();
    // The order is depth first: the spine, its child the head, then the foot. Going level by level
    // would give spine, foot, head and fail.
    EXPECT_EQ(Bodies(ragdoll.RigidBodies()), (std::vector<engine::RigidBody*>{spine, head, foot}));
    // The full list holds the same parts with the base appended last.
    EXPECT_EQ(Bodies(ragdoll.GetAllRb()), (std::vector<engine::RigidBody*>{spine, head, foot, baseBody}));
    ASSERT_EQ(ragdoll.Colliders().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(&ragdoll.Colliders()[i]->Owner(), &ragdoll.RigidBodies()[i]->Owner()) << "paired by order";
    }
    EXPECT_NEAR(glm::length(ragdoll._rigidbodiesForceDirection - Vec3{0.6f, 0, 0.8f}), 0, 1e-5f);
    EXPECT_TRUE(animator->Enabled());
}

TEST_F(RagdollTest, ActivationHandsThePersonFromTheAnimatorToPhysics) {
    RagdollController& ragdoll = Person();
    // The new parent lies away from the origin, so a reparenting that kept the local pose instead
    // of the world pose would shift the person 5 m along x and fail the "in place" check.
    engine::SceneObject& heap = Object("Heap", {5, 0, 0});
    ragdoll._ragdollParent = &heap.GetTransform();
    const Vec3 headAt = head->GetTransform().Position();

    ragdoll.ActivateRagdoll();
    EXPECT_EQ(person->Parent(), &heap);
    EXPECT_NEAR(glm::length(head->GetTransform().Position() - headAt), 0, 1e-4f) << "in place";
    EXPECT_FALSE(baseCollider->Enabled());
    EXPECT_TRUE(baseBody->IsKinematic());
    EXPECT_FALSE(animator->Enabled());
    for (engine::RigidBody* part : {spine, head, foot}) {
        SCOPED_TRACE(part->Owner().Name());
        EXPECT_FALSE(part->IsKinematic());
        EXPECT_TRUE(part->Owner().Get<engine::BoxCollider>()->Enabled());
    }
}

// Every part is pushed once and the head, also being a part, a second time: equal masses, so the
// head ends up twice as fast as the foot.
TEST_F(RagdollTest, EachFormPushesEveryPartAndTheHeadOnceMore) {
    // One row for each overload of ActivateRagdoll. The first two expect one direction whatever
    // the offset; the explosion expects the offset itself, so spine and head go up and the foot, 2
    // m below the centre, goes down.
    struct Case {
        const char* name;
        std::function<void(RagdollController&)> activate;
        /// The direction in which a part at `offset` from the root should fly.
        std::function<Vec3(Vec3 offset)> direction;
    };
    const std::vector<Case> cases = {
        {"designer's push", [](RagdollController& r) { r.ActivateRagdoll(); },
         [](Vec3) {
             return Vec3{0.6f, 0, 0.8f};
         }},
        {"given force",
         [](RagdollController& r) {
             r.ActivateRagdoll(Vec3{0, 0, -30});
         },
         [](Vec3) {
             return Vec3{0, 0, -1};
         }},
        {"explosion at the root", [](RagdollController& r) { r.ActivateRagdoll(60, kAt, 100); },
         [](Vec3 offset) { return engine::Normalized(offset); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RagdollController& ragdoll = Person();
        c.activate(ragdoll);
        // Gives the physics time to step before velocities are read.
        tw.Frames(3);
        for (engine::RigidBody* part : {spine, head, foot}) {
            SCOPED_TRACE(part->Owner().Name());
            // Stops the test before a near-zero velocity reaches DegreesBetween, where its
            // direction would mean nothing.
            ASSERT_GT(glm::length(part->Velocity()), 0.01f);
            // The offset is taken after the part has moved. That does no harm in the explosion
            // case, because a part flying straight away from the centre keeps the same direction
            // from it.
            EXPECT_LT(DegreesBetween(part->Velocity(), c.direction(part->Position() - kAt)), 1);
        }
        // Head and foot both start 2 m from the root, so an explosion that weakens with distance
        // affects them alike and the ratio still holds. The spine, at 1 m, would not serve for
        // this comparison.
        EXPECT_NEAR(glm::length(head->Velocity()) / glm::length(foot->Velocity()), 2, 0.02f);
        EXPECT_LT(glm::length(baseBody->Velocity()), 1e-4f) << "the base is left out";
        // Clears the spot at kAt, where the next case builds its own person.
        Scene().DestroyNow(*person);
        tw.Frames(1);
    }
}

TEST_F(RagdollTest, FewerCollidersThanBodiesPairsWhatThereIsAndSaysSo) {
    // The foot is last in the collected order, so leaving out its collider keeps the pairs of the
    // spine and the head intact.
    RagdollController& ragdoll = Person(false);
    EXPECT_TRUE(tw.Log().Contains("Person", engine::LogLevel::Warning));
    // Together with the line above, this shows that the single warning is the one naming the
    // person.
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning), 1);
    ASSERT_EQ(ragdoll.Colliders().size(), 2u);

    ragdoll.ActivateRagdoll();
    tw.Frames(3);
    EXPECT_TRUE(spine->Owner().Get<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(head->Owner().Get<engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(foot->IsKinematic()) << "a part without a collider still falls loose";
    EXPECT_GT(glm::length(foot->Velocity()), 0.01f);
}

// A person of eleven parts joined as a human is, standing on a ground box, animated (all parts
// kinematic, their colliders off) until the ragdoll takes over with a shove.
class HumanoidRagdollTest : public ActorFixture {
protected:
    // The same limits in degrees feed both the joint setup and the checks after the fall: kSwing
    // and kTwist for cone joints, and 0 to kBend for hinges, which bend one way only.
    static constexpr float kSwing = 40;
    static constexpr float kTwist = 20;
    static constexpr float kBend = 130;
    /// Degrees a joint may lie past its limit at rest.
    static constexpr float kTolerance = 8;

    /// The child's turn relative to its parent since the pose the joint was made in, in degrees.
    static float TurnSinceRest(const engine::Quat& rest, const engine::RigidBody& child,
                               const engine::RigidBody& parent) {
        // Both this and the rest pose are the child's rotation seen from the parent, so a tumble
        // of the whole body cancels out and only the bending of the joint remains.
        const engine::Quat now = glm::inverse(parent.Rotation()) * child.Rotation();
        const engine::Quat delta = now * glm::inverse(rest);
        // The w of a unit quaternion is the cosine of half the angle: a 90 degree turn has w of
        // about 0.707, and doubling acos gives 90 back. A quaternion and its negative are the same
        // rotation, so abs picks the shorter turn, 0 to 180.
        return glm::degrees(2 * std::acos(std::clamp(std::abs(delta.w), 0.0f, 1.0f)));
    }
};

TEST_F(HumanoidRagdollTest, ActivatedItCollapsesOntoTheGroundAndComesToRestWithinItsJointLimits) {
    // Centred at y = -0.5 and 1 m high, so the top is at y = 0 and heights below can be read
    // directly as distance from the ground.
    auto& ground = Object("Ground", {0, -0.5f, 0}).Add<engine::BoxCollider>();
    ground.SetSize({20, 1, 20});

    engine::SceneObject& person = Inactive("Person");
    auto& baseBox = person.Add<engine::BoxCollider>();
    baseBox.SetSize({0.8f, 1.9f, 0.4f});
    baseBox.SetCenter({0, 0.95f, 0});
    auto& baseBody = person.Add<engine::RigidBody>();
    baseBody.SetKinematic(true);
    person.Add<engine::Animator>();
    std::vector<engine::RigidBody*> bodies;
    for (const HumanoidPart& p : HumanoidParts()) {
        engine::RigidBody& body = AddBodyPart(person, p.name, p.position, true, p.size);
        body.SetMass(p.mass);
        // AddBodyPart switched gravity off; the collapse needs it back. The drags take energy out
        // so that the heap can settle in the simulated time.
        body.SetUseGravity(true);
        body.SetAngularDrag(2);
        body.SetDrag(0.2f);
        // Kept in the order of HumanoidParts(), because the links refer to parts by index and the
        // final loop reads names by the same index.
        bodies.push_back(&body);
    }
    // What is needed to judge a joint later: its axis in both bodies' own frames, which coincide
    // in the world at the start, and the relative rotation it was made in.
    struct Joined {
        engine::RigidBody* child;
        engine::RigidBody* parent;
        HumanoidLink link;
        Vec3 axisInChild;
        Vec3 axisInParent;
        engine::Quat rest;
    };
    std::vector<Joined> joined;
    for (const HumanoidLink& link : HumanoidLinks()) {
        engine::RigidBody& child = *bodies[link.child];
        engine::RigidBody& parent = *bodies[link.parent];
        engine::Joint* joint;
        if (link.hinge) {
            auto& hinge = child.Owner().Add<engine::HingeJoint>();
            hinge.SetLimits(0, kBend);
            joint = &hinge;
        } else {
            auto& cone = child.Owner().Add<engine::ConeTwistJoint>();
            cone.SetLimits(kSwing, kSwing, kTwist);
            joint = &cone;
        }
        joint->SetConnectedBody(&parent);
        // The link gives anchor and axis in world space while the joint takes them in the child's
        // frame, so the parts must already stand in their rest pose here.
        joint->SetAnchor(child.GetTransform().InverseTransformPoint(link.anchor));
        joint->SetAxis(child.GetTransform().InverseTransformDirection(link.axis));
        joined.push_back({&child, &parent, link, joint->Axis(),
                          parent.GetTransform().InverseTransformDirection(link.axis),
                          glm::inverse(parent.GetTransform().Rotation()) * child.GetTransform().Rotation()});
    }
    auto& ragdoll = person.Add<RagdollController>();
    ragdoll._head = bodies[2];
    ragdoll._headForce = 100;
    ragdoll._rigidbodiesForceDirection = {0, 0, 1};
    person.SetActive(true);
    tw.Frames(5);
    // Taken before the shove, as the reference for how far each part may end up from where it
    // stood.
    std::vector<Vec3> start;
    for (const engine::RigidBody* body : bodies)
        start.push_back(body->Position());

    ragdoll.ActivateRagdoll();
    tw.Seconds(5);
    for (const Joined& j : joined) {
        SCOPED_TRACE(j.child->Owner().Name());
        const float turn = TurnSinceRest(j.rest, *j.child, *j.parent);
        const float axes = DegreesBetween(j.child->GetTransform().TransformDirection(j.axisInChild),
                                          j.parent->GetTransform().TransformDirection(j.axisInParent));
        if (j.link.hinge) {
            // A hinge turns about its axis only, within its range.
            EXPECT_LT(axes, kTolerance);
            EXPECT_LT(turn, kBend + kTolerance);
        } else {
            // Swinging tilts the axis, by at most 40 + 8 degrees; twisting leaves it in place. The
            // whole turn cannot exceed swing and twist added together, so its bound is 40 + 20 + 8
            // = 68.
            EXPECT_LT(axes, kSwing + kTolerance);
            EXPECT_LT(turn, kSwing + kTwist + kTolerance);
        }
    }

    const std::vector<HumanoidPart>& parts = HumanoidParts();
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(parts[i].name);
        const engine::RigidBody& body = *bodies[i];
        EXPECT_LT(glm::length(body.Velocity()), 0.05f) << "at rest";
        EXPECT_LT(glm::length(body.AngularVelocity()), 0.1f);
        // Allows the box to sink up to 3 cm into the ground, whose top is at 0.
        EXPECT_GT(body.Owner().Get<engine::BoxCollider>()->GetBounds().Min().y, -0.03f)
            << "on the ground top";
        EXPECT_LT(body.Position().y, 0.5f) << "it fell";
        EXPECT_LT(engine::Distance(body.Position(), start[i]), 3) << "near where it stood";
    }
}

}  // namespace
}  // namespace sniper::testing
