// A kinematic body whose solids sit on child objects that animation moves against it (a robot of
// many boxes): queries, contacts and changes of its object tree.

#include <functional>

#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::Physics;
using engine::Ray;
using engine::Vec3;

// Compares each axis on its own, so a failure names the component that is off; the tolerance is
// absolute, in world units.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// robot (kinematic body) at z = 10
//   chest   box of 2 m
//   arm     (no collider) 5 m to the right
//     hand    box of 1 m, 2 m up the arm
//     finger  ball of 0.25 m, 3 m up the arm
class JointedBodyTest : public PhysicsTest {
public:
    JointedBodyTest() { MakeRobot(); }

    // The constructor calls this once, and the object tree test calls it again after clearing the
    // scene, so it must reassign every pointer below. Positions are world positions even for
    // children: the hand at {5, 2, 10} under an arm at {5, 0, 10} ends up 2 up the arm.
    void MakeRobot() {
        robot = &Object("robot", {0, 0, 10});
        body = &robot->Add<engine::RigidBody>();
        body->SetKinematic(true);
        chest = &Box("chest", {0, 0, 10}, {2, 2, 2}, false, robot);
        arm = &Object("arm", {5, 0, 10}, robot);
        hand = &Box("hand", {5, 2, 10}, {1, 1, 1}, false, arm);
        finger = &Sphere("finger", {5, 3, 10}, 0.25f, false, arm);
        Steps(1);
    }

    // Sets the angle instead of adding to it, so Swing(0) brings the arm back to its start. Only
    // the transform changes here; physics takes it over at the next step. At 180 degrees the hand
    // goes from {5, 2, 10} to {5, -2, 10} and the finger to {5, -3, 10}.
    void Swing(float degrees) { arm->GetTransform().SetLocalRotation(engine::Euler(0, 0, degrees)); }

    /// The collider a ray along +z meets at the world x and y of `at`.
    engine::Collider* HitAt(Vec3 at, engine::LayerMask mask = engine::LayerMask::DefaultRaycast) {
        // Starts at z = 0, well in front of the robot at z = 10, because a ray that starts inside
        // a collider does not hit it.
        auto hit = Physics::CastRay(Ray::Make({at.x, at.y, 0}, {0, 0, 1}), Physics::kInfinity, mask);
        return hit ? hit->collider : nullptr;
    }

    engine::SceneObject* robot = nullptr;
    engine::RigidBody* body = nullptr;
    engine::BoxCollider* chest = nullptr;
    engine::SceneObject* arm = nullptr;
    engine::BoxCollider* hand = nullptr;
    engine::SphereCollider* finger = nullptr;
};

TEST_F(JointedBodyTest, APartSwungByItsJointIsWhereTheLastStepPutIt) {
    for (float degrees : {0.0f, 90.0f, 180.0f, 225.0f}) {
        SCOPED_TRACE(degrees);
        const Vec3 before = hand->GetTransform().Position();
        Swing(degrees);
        const Vec3 at = hand->GetTransform().Position();
        // At 0 degrees the hand has not moved and is rightly found, so the check is skipped. The
        // later swings move it by about 2.8, 2.8 and 1.5, enough for the ray to miss the 1 m box
        // where it was.
        if (glm::length(at - before) > 1) {
            EXPECT_EQ(HitAt(at), nullptr);  // queries see the pose of the last step until the next one
        }
        Steps(1);
        auto hit = Physics::CastRay(Ray::Make({at.x, at.y, 0}, {0, 0, 1}));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, hand);
        EXPECT_EQ(hit->rigidBody, body);
        // Half the hand's depth in front of its centre: 10 - 0.5. Turning about z leaves this face
        // in its plane, so the value holds for all four angles.
        ExpectNear(hit->point, {at.x, at.y, 9.5f});
        // The ball reaches to z = 9.6, just 0.1 past the hand's front face, and the finger is 1 m
        // away, so exactly one collider is found.
        auto found = Physics::OverlapSphere({at.x, at.y, 9.2f}, 0.4f);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], hand);
        auto swept = Physics::SphereCast(Ray::Make({at.x, at.y, 0}, {0, 0, 1}), 0.1f);
        ASSERT_TRUE(swept);
        EXPECT_EQ(swept->collider, hand);
        ExpectNear(hand->GetBounds().center, at);
        EXPECT_EQ(HitAt(finger->GetTransform().Position()), finger);
    }
    // Moving a part must not push the kinematic body that carries it.
    ExpectNear(robot->GetTransform().Position(), {0, 0, 10});
}

TEST_F(JointedBodyTest, APartSwungIntoATriggerEntersAndLeavesIt) {
    auto& zone = Box("zone", {5, -2, 10}, {1, 1, 1}, true);
    auto& zoneLog = zone.Owner().Add<MessageLog>();
    auto& robotLog = robot->Add<MessageLog>();
    Steps(2);
    EXPECT_TRUE(zoneLog.lines.empty());
    Swing(180);  // the hand swings down into the zone; the finger stays below it
    Steps(1);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter hand"}));
    // The log sits on the body's object, not on the hand, and still gets the message. The zone in
    // turn is told of the hand, not of the robot.
    EXPECT_EQ(robotLog.lines, (std::vector<std::string>{"enter zone"}));
    // Five steps inside the zone must add no lines; the final comparison would show a repeated
    // entry.
    Steps(5);
    Swing(0);
    Steps(2);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter hand", "exit hand"}));
}

TEST_F(JointedBodyTest, APartOnALayerTheTriggerIgnoresDoesNotEnterIt) {
    Physics::IgnoreLayerCollision(8, 9);
    auto& zone = Box("zone", {5, -2, 10}, {1, 1, 1}, true);
    zone.Owner().SetLayer(8);
    auto& zoneLog = zone.Owner().Add<MessageLog>();
    hand->Owner().SetLayer(9);
    Steps(1);
    Swing(180);
    Steps(2);
    EXPECT_TRUE(zoneLog.lines.empty());
    // The hand already overlaps the zone here, so the layer change alone has to raise the entry,
    // without any movement.
    hand->Owner().SetLayer(0);
    Steps(1);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter hand"}));
}

TEST_F(JointedBodyTest, ChangesToItsObjectTreeAreSeenAtTheNextStep) {
    struct Case {
        const char* change;
        std::function<void(JointedBodyTest&)> make;
        bool handOnBody;
        bool fingerAlive;
    };
    const Case cases[] = {
        {"the hand moved onto the chest",
         [](JointedBodyTest& t) { t.hand->GetTransform().SetParent(&t.chest->GetTransform()); }, true, true},
        {"the arm moved out of the robot",
         [](JointedBodyTest& t) { t.arm->GetTransform().SetParent(nullptr); }, false, true},
        {"the hand moved out, then its arm destroyed",
         [](JointedBodyTest& t) {
             t.hand->GetTransform().SetParent(nullptr);
             engine::DestroyNow(*t.arm);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene().Clear();
        Steps(1);
        MakeRobot();
        // The reference turns false once the finger is destroyed, whereas the raw pointer would be
        // left dangling.
        engine::Ref<engine::SphereCollider> fingerRef(finger);
        c.make(*this);
        Steps(1);
        // The finger dies together with its arm, so a live reference also shows that the arm
        // pointer may still be used.
        if (fingerRef) Swing(90);  // moves what still hangs from the arm
        Steps(1);
        EXPECT_EQ(hand->AttachedRigidBody(), c.handOnBody ? body : nullptr);
        // Reads the hand's position after the change, as the swing moves it in the case where it
        // still hangs from the arm.
        EXPECT_EQ(HitAt(hand->GetTransform().Position()), hand);
        EXPECT_EQ(HitAt({0, 0, 0}), chest);
        EXPECT_EQ(static_cast<bool>(fingerRef), c.fingerAlive);
        if (fingerRef) {
            EXPECT_EQ(HitAt(fingerRef->GetTransform().Position()), fingerRef.Get());
        }
    }
}

TEST_F(JointedBodyTest, TurnedDynamicItFallsWithItsParts) {
    Swing(90);
    Steps(1);
    body->SetKinematic(false);
    body->SetUseGravity(true);
    Steps(25);
    EXPECT_LT(robot->GetTransform().Position().y, -0.5f);
    // Casts at the fallen positions: the solids and the transforms of the children must have come
    // down together with the body.
    EXPECT_EQ(HitAt(hand->GetTransform().Position()), hand);
    EXPECT_EQ(HitAt(finger->GetTransform().Position()), finger);
}

}  // namespace
}  // namespace sniper::testing
