// Switching a body between kinematic and dynamic: it keeps its pose, and a body let go goes on
// at the speed it was being moved at.

#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/joint_kinds.h"
#include "tests/engine/math/math_expect.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::Vec3;
using engine::test::SameRotation;
using engine::test::VecNear;

class KinematicSwitchTest : public PhysicsTest {
public:
    float Step() { return tw.Clock().physicsStep; }

    // Carries a kinematic body by MoveTo for `steps` steps at `velocity`.
    void Carry(engine::RigidBody& body, Vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            body.MoveTo(body.Position() + velocity * Step());
            Steps(1);
        }
    }
};

TEST_F(KinematicSwitchTest, ABodyLetGoKeepsTheVelocityItWasCarriedAtInTheLastStep) {
    struct Case {
        const char* name;
        int carriedSteps;
        int standingSteps;  // after the carrying, before the switch
        Vec3 expected;
    };
    const Vec3 carry{3, 1, -2};
    const Case cases[] = {
        {"carried until let go", 10, 0, carry},
        {"stood one step", 10, 1, {0, 0, 0}},
        {"never carried", 0, 5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& crate = Box(std::string("crate ") + c.name, {0, 10, 0}, {1, 1, 1});
        auto& body = Body(crate, true, false);
        Steps(1);
        Carry(body, carry, c.carriedSteps);
        Steps(c.standingSteps);
        const Vec3 before = crate.GetTransform().Position();

        body.SetKinematic(false);
        EXPECT_TRUE(VecNear(crate.GetTransform().Position(), before));
        Steps(1);
        EXPECT_TRUE(VecNear(body.Velocity(), c.expected, 1e-3f));
        EXPECT_TRUE(VecNear(crate.GetTransform().Position(), before + c.expected * Step(), 1e-3f));
        engine::DestroyNow(crate.Owner());
    }
}

TEST_F(KinematicSwitchTest, ABodyLetGoWhileTurnedKeepsSpinning) {
    auto& wheel = Box("wheel", {0, 10, 0}, {1, 1, 1});
    auto& body = Body(wheel, true, false);
    body.SetAngularDrag(0);
    Steps(1);
    const float spin = 2.0f;  // radians per second about y
    for (int i = 0; i < 10; ++i) {
        body.TurnTo(engine::AngleAxis(glm::degrees(spin * Step()), engine::axis::Up) * body.Rotation());
        Steps(1);
    }
    body.SetKinematic(false);
    Steps(1);
    EXPECT_TRUE(VecNear(body.AngularVelocity(), {0, spin, 0}, 1e-3f));
    EXPECT_TRUE(VecNear(body.Velocity(), {0, 0, 0}, 1e-3f));
}

TEST_F(KinematicSwitchTest, ABodyTakenOverKeepsItsPoseAndStopsThere) {
    // Two unequal boxes: the dynamic body's centre of mass is off its object's origin, the
    // kinematic one's is not, so a switch that lost track of that would jump.
    auto& hull = Box("hull", {0, 20, 0}, {2, 1, 1});
    Box("turret", {0.8f, 20.8f, 0}, {0.5f, 0.6f, 0.5f}, false, &hull.Owner());
    auto& body = Body(hull, false);
    body.SetVelocity({4, 0, 1});
    body.SetAngularVelocity({0, 2, 1});
    Steps(10);
    ASSERT_GT(glm::length(body.Velocity()), 1.0f);

    const Vec3 position = hull.GetTransform().Position();
    const engine::Quat rotation = hull.GetTransform().Rotation();
    body.SetKinematic(true);
    Steps(1);
    EXPECT_TRUE(VecNear(hull.GetTransform().Position(), position));
    EXPECT_TRUE(SameRotation(hull.GetTransform().Rotation(), rotation));
    EXPECT_TRUE(VecNear(body.Position(), position));
    Steps(20);
    EXPECT_TRUE(VecNear(hull.GetTransform().Position(), position));
    EXPECT_TRUE(VecNear(body.Velocity(), {0, 0, 0}));

    // Let go again while standing: it starts from rest, where it was, and falls.
    body.SetKinematic(false);
    Steps(1);
    EXPECT_TRUE(VecNear(hull.GetTransform().Position(), position, 0.01f));
    EXPECT_TRUE(VecNear(body.AngularVelocity(), {0, 0, 0}, 1e-3f));
    EXPECT_LT(body.Velocity().y, 0.0f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-3f);
}

TEST_F(KinematicSwitchTest, AJointHoldsWhileItsCarriedBodyIsLetGoAndTakenOverAgain) {
    // A crane hook carried sideways with a load hanging from it by a hinge.
    auto& hook = Body(Box("hook", {0, 10, 0}, {0.2f, 0.2f, 0.2f}), true, false);
    auto& load = Body(Box("load", {0, 9, 0}, {0.5f, 1, 0.5f}), false, false);
    load.SetAngularDrag(0.5f);
    auto& hinge = load.Owner().Add<engine::HingeJoint>();
    hinge.SetConnectedBody(&hook);
    hinge.SetAnchor({0, 0.5f, 0});
    hinge.SetAxis({0, 0, 1});
    auto pivotGap = [&] {
        return glm::length(load.GetTransform().TransformPoint({0, 0.5f, 0}) -
                           hook.GetTransform().TransformPoint({0, -0.5f, 0}));
    };
    Steps(2);
    Carry(hook, {2, 0, 0}, 20);
    EXPECT_LT(pivotGap(), 0.05f);

    hook.SetKinematic(false);
    Steps(30);
    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_LT(pivotGap(), 0.05f);
    EXPECT_GT(hook.Velocity().x, 0.1f);  // the pair drifts on at about the carried speed

    hook.SetKinematic(true);
    Carry(hook, {0, 0, 0}, 1);
    Carry(hook, {-1, 0, 0}, 20);
    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_LT(pivotGap(), 0.05f);
}

}  // namespace
}  // namespace sniper::testing
