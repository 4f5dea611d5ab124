// Cone-twist and hinge joints: their limits under gravity, their constraints following the bodies
// in and out of the simulation, and a humanoid ragdoll that keeps together as it falls.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/physics/joint_kinds.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/humanoid.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

// Gives the unsigned angle, 0 to 180 degrees, so a swing to either side counts alike. Rounding can
// push the dot product of two unit vectors slightly past 1, where acos returns NaN, hence the
// clamp. Neither vector may be zero, as it could not be normalised.
float DegreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Gives the joint tests a peg and a bar to connect. The two pointers do not own anything: they
// dangle once a test destroys the objects, until the next MakeBar sets them again.
class JointTest : public PhysicsTest {
public:
    engine::RigidBody& DynamicBox(const std::string& name, Vec3 position, Vec3 size, float mass = 1) {
        auto& body = Body(Box(name, position, size), false);
        body.SetMass(mass);
        // The drag takes energy out of the swing, so that a body comes to rest at its limit within
        // the steps a test runs.
        body.SetAngularDrag(0.5f);
        return body;
    }

    // A kinematic peg at (0, 5, 0) and a 2 m bar sticking out from it along +x: gravity swings
    // the bar down about z.
    void MakeBar() {
        peg = &Body(Box("peg", {0, 5, 0}, {0.2f, 0.2f, 0.2f}), true);
        // The bar reaches from x = 0 to x = 2 and the peg from -0.1 to 0.1, so the two overlap
        // from the start.
        bar = &DynamicBox("bar", {1, 5, 0}, {2, 0.2f, 0.2f});
    }
    Vec3 BarDirection() const { return bar->GetTransform().TransformDirection({1, 0, 0}); }
    // The bar's inner end, which starts at the peg's centre, (0, 5, 0). Its distance from there
    // later shows how far the joint has been pulled apart.
    Vec3 BarPivot() const { return bar->GetTransform().TransformPoint({-1, 0, 0}); }

    engine::RigidBody* peg = nullptr;
    engine::RigidBody* bar = nullptr;
};

TEST_F(JointTest, HingeRestsAtItsLimitUnderGravity) {
    for (float limit : {20.0f, 45.0f}) {
        SCOPED_TRACE(limit);
        MakeBar();
        auto& hinge = bar->Owner().Add<engine::HingeJoint>();
        hinge.SetConnectedBody(peg);
        // Anchor and axis are given in the bar's own space: (-1, 0, 0) is the end at the peg.
        hinge.SetAnchor({-1, 0, 0});
        hinge.SetAxis({0, 0, 1});
        // Limits on both sides make the test independent of which way round the axis counts as
        // positive.
        hinge.SetLimits(-limit, limit);
        auto& log = bar->Owner().Add<MessageLog>();
        float widest = 0;
        for (int i = 0; i < 300; ++i) {
            Steps(1);
            // Taken after each step, so an overshoot that has swung back by the end still counts.
            // With a limit of 20 the bar may pass 24 at no step and must finish between 17 and 23.
            widest = std::max(widest, DegreesBetween(BarDirection(), {1, 0, 0}));
        }
        EXPECT_TRUE(hinge.IsConnected());
        EXPECT_LT(widest, limit + 4);
        EXPECT_NEAR(DegreesBetween(BarDirection(), {1, 0, 0}), limit, 3);
        EXPECT_NEAR(BarDirection().z, 0, 0.02f);  // it turns about its axis only
        EXPECT_LT(glm::length(BarPivot() - Vec3{0, 5, 0}), 0.05f);
        EXPECT_EQ(log.Count("hit peg"), 0);  // the joined bodies overlap at the pivot
        // The next round builds a new pair in the same place, so this one has to be gone first.
        engine::DestroyNow(peg->Owner());
        engine::DestroyNow(bar->Owner());
    }
}

TEST_F(JointTest, ConeTwistKeepsSwingWithinItsSpan) {
    for (float span : {20.0f, 50.0f}) {
        SCOPED_TRACE(span);
        MakeBar();
        auto& cone = bar->Owner().Add<engine::ConeTwistJoint>();
        cone.SetConnectedBody(peg);
        cone.SetAnchor({-1, 0, 0});
        // The axis runs along the bar, so swinging tilts it and twisting turns the bar about it
        // without changing BarDirection.
        cone.SetAxis({1, 0, 0});
        cone.SetLimits(span, span, 10);
        // A sideways push too, so the swing is not in one plane.
        bar->SetAngularVelocity({0, 2, 0});
        float widest = 0;
        for (int i = 0; i < 300; ++i) {
            Steps(1);
            widest = std::max(widest, DegreesBetween(BarDirection(), {1, 0, 0}));
        }
        EXPECT_TRUE(cone.IsConnected());
        EXPECT_LT(widest, span + 5);
        // The lower bound proves that the bar really swung out to its limit; a joint that held it
        // stiff would pass the upper bound alone.
        EXPECT_GT(widest, span - 5);
        EXPECT_LT(glm::length(BarPivot() - Vec3{0, 5, 0}), 0.05f);
        engine::DestroyNow(peg->Owner());
        engine::DestroyNow(bar->Owner());
    }
}

TEST_F(JointTest, ConstraintGoesWithEitherBodyOrTheJoint) {
    // Peg and Bar destroy the whole object, PegBody and BarBody only its rigid body, and Joint
    // only the hinge.
    enum class Gone { Peg, Bar, Joint, PegBody, BarBody };
    for (Gone gone : {Gone::Peg, Gone::Bar, Gone::Joint, Gone::PegBody, Gone::BarBody}) {
        SCOPED_TRACE(static_cast<int>(gone));
        MakeBar();
        auto& hinge = bar->Owner().Add<engine::HingeJoint>();
        hinge.SetConnectedBody(peg);
        hinge.SetAnchor({-1, 0, 0});
        hinge.SetAxis({0, 0, 1});
        hinge.SetLimits(-10, 10);
        Steps(5);
        ASSERT_TRUE(hinge.IsConnected());
        engine::Ref<engine::HingeJoint> joint = &hinge;
        // Both objects are fetched now, because a destroyed body can no longer be asked for its
        // owner.
        engine::SceneObject& pegObject = peg->Owner();
        engine::SceneObject& barObject = bar->Owner();
        switch (gone) {
            case Gone::Peg:
                engine::DestroyNow(pegObject);
                break;
            case Gone::Bar:
                engine::DestroyNow(barObject);
                break;
            case Gone::Joint:
                engine::DestroyNow(hinge);
                break;
            case Gone::PegBody:
                engine::DestroyNow(*peg);
                break;
            case Gone::BarBody:
                engine::DestroyNow(*bar);
                break;
        }
        Steps(60);
        // The joint lives on the bar's object and goes with it, so the reference is empty for Bar
        // as well as for Joint. In the other cases the joint survives and must report that it
        // holds nothing.
        if (joint) {
            EXPECT_FALSE(joint->IsConnected());
        }
        // Only in these cases does the bar's body still exist to be read. Held within 10 degrees,
        // its centre would stay at about 4.83 or higher, so falling below 3 means it is free.
        if (gone == Gone::Peg || gone == Gone::Joint || gone == Gone::PegBody) {
            // Nothing holds the bar any more.
            EXPECT_LT(bar->Position().y, 3.0f);
        }
        // The object destroyed in the switch must not be touched again; in the other cases both
        // are still there and would get in the way of the next round.
        if (gone != Gone::Peg) engine::DestroyNow(pegObject);
        if (gone != Gone::Bar) engine::DestroyNow(barObject);
        Steps(1);
    }
}

TEST_F(JointTest, JointFollowsBodySwitchedBetweenKinematicAndDynamic) {
    MakeBar();
    bar->SetKinematic(true);
    auto& hinge = bar->Owner().Add<engine::HingeJoint>();
    hinge.SetConnectedBody(peg);
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetAxis({0, 0, 1});
    hinge.SetLimits(-30, 30);
    // With both bodies kinematic gravity moves neither, so the bar stays level.
    Steps(30);
    EXPECT_NEAR(DegreesBetween(BarDirection(), {1, 0, 0}), 0, 0.5f);
    bar->SetKinematic(false);
    Steps(300);
    EXPECT_TRUE(hinge.IsConnected());
    // The hinge was set up while the bar was level, so its 30 degrees still count from there after
    // the switch.
    EXPECT_NEAR(DegreesBetween(BarDirection(), {1, 0, 0}), 30, 3);
    EXPECT_LT(glm::length(BarPivot() - Vec3{0, 5, 0}), 0.05f);
    bar->SetKinematic(true);
    Steps(30);
    bar->SetKinematic(false);
    Steps(60);
    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_LT(glm::length(BarPivot() - Vec3{0, 5, 0}), 0.05f);
}

// A ragdoll of eleven boxes (pelvis, torso, head, upper and lower arms and legs) dropped from
// 2 m, tilted and spinning: every joint's two sides stay together and nothing sinks in the ground.
TEST_F(JointTest, HumanoidFallsOntoGroundInOnePiece) {
    // The box is 1 high with its centre at -0.5, which puts the surface at y = 0.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    const float lift = 2;
    const std::vector<HumanoidPart>& parts = HumanoidParts();
    std::vector<engine::RigidBody*> bodies;
    for (const HumanoidPart& p : parts)
        bodies.push_back(&DynamicBox(p.name, p.position + Vec3{0, lift, 0}, p.size, p.mass));

    const std::vector<HumanoidLink>& links = HumanoidLinks();
    std::vector<engine::Joint*> joints;
    std::vector<Vec3> anchorsInParent;
    for (const HumanoidLink& link : links) {
        engine::RigidBody& child = *bodies[link.child];
        engine::RigidBody& parent = *bodies[link.parent];
        // Part positions and anchors are raised by the same amount, so they still fit together.
        Vec3 anchor = link.anchor + Vec3{0, lift, 0};
        engine::Joint* joint;
        if (link.hinge) {
            auto& hinge = child.Owner().Add<engine::HingeJoint>();
            hinge.SetLimits(0, 130);
            joint = &hinge;
        } else {
            auto& cone = child.Owner().Add<engine::ConeTwistJoint>();
            cone.SetLimits(40, 40, 20);
            joint = &cone;
        }
        joint->SetConnectedBody(&parent);
        // The same world point is stored twice, in the child's space here and in the parent's
        // below. This has to happen before the first step, while both bodies still stand as they
        // were built.
        joint->SetAnchor(child.GetTransform().InverseTransformPoint(anchor));
        joint->SetAxis(child.GetTransform().InverseTransformDirection(link.axis));
        joints.push_back(joint);
        anchorsInParent.push_back(parent.GetTransform().InverseTransformPoint(anchor));
    }
    bodies[1]->SetAngularVelocity({1.5f, 0, 0.8f});
    bodies[0]->SetVelocity({0.5f, 0, 0});

    float widestGap = 0;
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        for (size_t j = 0; j < links.size(); ++j) {
            Vec3 fromChild = joints[j]->GetTransform().TransformPoint(joints[j]->Anchor());
            Vec3 fromParent = bodies[links[j].parent]->GetTransform().TransformPoint(anchorsInParent[j]);
            // Both stored anchors are carried back to world space, where they would coincide if
            // the joint held perfectly.
            widestGap = std::max(widestGap, glm::length(fromChild - fromParent));
        }
    }
    EXPECT_LT(widestGap, 0.08f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(parts[i].name);
        // There is a joint per link, not per body, so the index is capped: with eleven bodies and
        // ten joints, the last body checks joint 9 again.
        EXPECT_TRUE(joints[std::min(i, joints.size() - 1)]->IsConnected());
        EXPECT_GT(bodies[i]->Position().y, -0.05f);
        EXPECT_LT(bodies[i]->Position().y, 1.0f);  // it came down and lies on the ground
        EXPECT_LT(glm::length(bodies[i]->Velocity()), 0.5f);
    }
}

}  // namespace
}  // namespace sniper::testing
