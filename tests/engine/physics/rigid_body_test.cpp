// Rigid bodies: falling, resting, pushes, constraints.

#include "engine/physics/rigid_body.h"

#include <functional>

#include "engine/math/quaternion.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::ForceMode;
using engine::Vec3;

// Compares axis by axis, so a failure names the component that is off. The tolerance applies to
// each axis and not to the length of the difference.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using RigidBodyTest = PhysicsTest;

// The ground's top is at y = 0, so each rest height is simply the shape's half thickness. Besides
// height and speed, the rotation is compared with the start, which catches shapes that tip over or
// roll while settling.
TEST_F(RigidBodyTest, DroppedShapesFallOntoAStaticBoxAndRestOnIt) {
    struct Case {
        const char* shape;
        std::function<engine::Collider&(PhysicsTest&)> make;
        float restHeight;
    };
    const Case cases[] = {
        {"box",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Box("crate", {0, 5, 0}, {1, 1, 1});
         },
         0.5f},
        {"sphere",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Sphere("ball", {0, 5, 0}, 0.5f);
         },
         0.5f},
        {"lying capsule",
         [](PhysicsTest& t) -> engine::Collider& {
             auto& capsule = t.Object("log", {0, 5, 0}).Add<engine::CapsuleCollider>();
             capsule.SetRadius(0.5f);
             capsule.SetHeight(3);
             capsule.SetDirection(0);
             return capsule;
         },
         0.5f},
        {"capsule on a turned ground",
         [](PhysicsTest& t) -> engine::Collider& {
             // Finds the ground by name, so the ground must exist before the shape is made.
             // Turning it afterwards also checks that a finished collider follows its transform,
             // and the capsule then lies at an angle to the box's edges.
             t.Scene().FindObject("ground")->GetTransform().SetRotation(engine::Euler(0, 30, 0));
             auto& capsule = t.Object("log", {1, 5, 2}).Add<engine::CapsuleCollider>();
             capsule.SetRadius(0.25f);
             capsule.SetHeight(2);
             capsule.SetDirection(2);
             return capsule;
         },
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Box("ground", {0, -1, 0}, {20, 2, 20});
        engine::Collider& collider = c.make(*this);
        auto& body = Body(collider, false);
        engine::Quat start = collider.GetTransform().Rotation();
        // Ten steps are 0.2 s: the speed should be 9.81 * 0.2 = 1.96 m/s and the drop only about
        // 0.2 m, so the shape is still in free fall.
        Steps(10);
        EXPECT_LT(collider.GetTransform().Position().y, 5);  // it falls
        EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f, 0.05f);
        // Another 4.8 s, while the fall itself takes under one second; the rest is time to settle.
        Steps(240);
        EXPECT_NEAR(collider.GetTransform().Position().y, c.restHeight, 0.02f);
        EXPECT_NEAR(glm::length(body.Velocity()), 0, 0.05f);
        EXPECT_LT(engine::Angle(collider.GetTransform().Rotation(), start), 1.0f);
        Scene().Clear();
    }
}

// Impulse and Force are divided by the mass, VelocityChange and Acceleration are not, and Force
// and Acceleration are also scaled by the step. With mass 2 and a step of 0.02 s, the force of 100
// gives 100 / 2 * 0.02 = 1 m/s and the acceleration of 4 gives 0.08 m/s.
TEST_F(RigidBodyTest, PushesChangeVelocitiesAsComputed) {
    struct Case {
        const char* name;
        ForceMode mode;
        Vec3 push;
        Vec3 velocity;  // after one step, mass 2
    };
    float step = tw.Clock().physicsStep;
    const Case cases[] = {
        {"impulse", ForceMode::Impulse, {10, 0, 0}, {5, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}},
        {"force", ForceMode::Force, {0, 0, 100}, {0, 0, 100 / 2.0f * step}},
        {"acceleration", ForceMode::Acceleration, {4, 0, 0}, {4 * step, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
        // The last argument turns gravity off; otherwise each step would add about 0.2 m/s
        // downwards and hide the push.
        auto& body = Body(ball, false, false);
        body.SetMass(2);
        body.SetAngularDrag(0);
        body.AddForce(c.push, c.mode);
        Steps(1);
        ExpectNear(body.Velocity(), c.velocity, 1e-4f);
        Steps(1);
        // A force applied again would give 2 m/s here instead of 1, and any linear drag would pull
        // the value below the first reading.
        ExpectNear(body.Velocity(), c.velocity, 1e-4f);  // used up in one step
        Scene().Clear();
    }
}

// Turning by 90 degrees about Y maps the body's Z axis onto world X. The push of 2 and the spin of
// 1 are both given along local Z, so both must come out along world X.
TEST_F(RigidBodyTest, RelativeForceAndTorqueFollowTheBodysAxes) {
    auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
    ball.GetTransform().SetRotation(engine::Euler(0, 90, 0));  // forward is +X
    auto& body = Body(ball, false, false);
    // Damping would already take part of the spin in the one step before the check.
    body.SetAngularDrag(0);
    body.AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    body.AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    Steps(1);
    ExpectNear(body.Velocity(), {2, 0, 0}, 1e-4f);
    ExpectNear(body.AngularVelocity(), {1, 0, 0}, 1e-4f);
}

TEST_F(RigidBodyTest, ExplosionForceFallsOffWithTheDistanceToTheNearestPoint) {
    // Ball of radius 0.5 at x = 3: nearest point 2.5 from the centre; radius 10 → 75 % of 100 N·s.
    auto& ball = Sphere("ball", {3, 0, 0}, 0.5f);
    auto& body = Body(ball, false, false);
    // Its nearest point is 19.5 m from the centre, outside the radius of 10, so it must get
    // nothing at all.
    auto& far = Sphere("far", {0, 0, 20}, 0.5f);
    auto& farBody = Body(far, false, false);
    body.AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    farBody.AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    Steps(1);
    // The share is 1 - 2.5 / 10 = 0.75, and with mass 1 an impulse of 75 becomes 75 m/s.
    ExpectNear(body.Velocity(), {75, 0, 0}, 1e-3f);
    ExpectNear(farBody.Velocity(), {0, 0, 0}, 1e-6f);

    // The upwards modifier moves the apparent centre down, so the push tilts upwards.
    body.SetPosition({3, 0, 0});
    // The first blast left the ball moving at 75 m/s, so position and speed are both reset before
    // the second one.
    body.SetVelocity({0, 0, 0});
    // A radius of 0 means no falloff, so the full 100 applies. The centre counts as (0, -3, 0),
    // the direction is (3, 3, 0) made unit length, and x and y each get about 70.7.
    body.AddExplosionForce(100, {0, 0, 0}, 0, 3, ForceMode::VelocityChange);
    Steps(1);
    ExpectNear(body.Velocity(), Vec3{3, 3, 0} / std::sqrt(18.0f) * 100.0f, 1e-3f);
}

TEST_F(RigidBodyTest, FrozenRotationKeepsTheRotation) {
    auto& box = Box("box", {0, 0, 0}, {1, 1, 1});
    engine::Quat start = engine::Euler(10, 20, 30);
    box.GetTransform().SetRotation(start);
    auto& body = Body(box, false, false);
    body.SetFreezeRotation(true);
    // Both pushes would turn a free body: the torque directly, the force because it acts off the
    // centre.
    body.AddTorque({50, 20, 10}, ForceMode::Impulse);
    body.AddForceAtPosition({0, 0, 10}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_LT(engine::Angle(box.GetTransform().Rotation(), start), 0.01f);
    EXPECT_GT(box.GetTransform().Position().z, 1.0f);  // the push still moves it

    // Freezing has to be reversible: 5 rad/s over five steps of 0.02 s turns the box by 0.5 rad,
    // far above the limit.
    body.SetFreezeRotation(false);
    body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_GT(engine::Angle(box.GetTransform().Rotation(), start), 1.0f);
}

TEST_F(RigidBodyTest, AKinematicPartTurnedDynamicFliesAndFalls) {
    // A building part: kinematic until its building bursts.
    auto& part = Box("part", {0, 10, 0}, {1, 1, 1});
    auto& body = Body(part, true);
    Steps(5);
    ExpectNear(part.GetTransform().Position(), {0, 10, 0}, 1e-6f);
    // If this impulse were kept and applied after the switch, the velocity below would be 105 and
    // not 5.
    body.AddForce({100, 0, 0}, ForceMode::Impulse);  // ignored while kinematic
    body.SetKinematic(false);
    body.AddForce({5, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, 5, 1e-3f);
    EXPECT_LT(body.Velocity().y, 0);
    Steps(10);
    EXPECT_GT(part.GetTransform().Position().x, 0.5f);
    EXPECT_LT(part.GetTransform().Position().y, 10);
}

// Three equal boxes at x = 0, -2 and 4 weigh the same, so the centre of mass is (0 - 2 + 4) / 3 =
// 2/3. It is not the root's origin, and a push through the origin would make the body turn.
TEST_F(RigidBodyTest, ChildCollidersFormOneBodyWithTheirCentreOfMass) {
    auto& root = Box("root", {0, 0, 0}, {1, 1, 1});
    Box("left", {-2, 0, 0}, {1, 1, 1}, false, &root.Owner());
    Box("right", {4, 0, 0}, {1, 1, 1}, false, &root.Owner());
    auto& body = Body(root, false, false);
    Steps(1);
    ExpectNear(body.WorldCenterOfMass(), {2.0f / 3.0f, 0, 0}, 1e-4f);
    // A push through the centre of mass moves without turning.
    body.AddForceAtPosition({0, 10, 0}, body.WorldCenterOfMass(), ForceMode::Impulse);
    Steps(3);
    EXPECT_GT(root.GetTransform().Position().y, 0);
    EXPECT_LT(engine::Angle(root.GetTransform().Rotation(), engine::kIdentity), 1e-3f);
    // Child 1 is the right box, added second. Its offset of 4 from the root must survive the
    // motion, since the children move with the body.
    ExpectNear(root.Owner().Child(1).GetTransform().Position() - root.GetTransform().Position(), {4, 0, 0},
               1e-4f);
}

// The ball hangs in the air with gravity on, so staying asleep for ten steps means that gravity
// alone does not wake it. The height is read during sleep and must drop only after WakeUp.
TEST_F(RigidBodyTest, SleepAndWakeUp) {
    auto& ball = Sphere("ball", {0, 5, 0}, 0.5f);
    auto& body = Body(ball, false);
    Steps(1);
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    Steps(10);
    EXPECT_TRUE(body.IsSleeping());
    float y = ball.GetTransform().Position().y;
    body.WakeUp();
    Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(ball.GetTransform().Position().y, y);
}

}  // namespace
}  // namespace sniper::testing
