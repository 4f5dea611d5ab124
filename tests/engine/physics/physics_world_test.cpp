// Trigger and collision messages, and the step loop under load.

#include "engine/physics/physics_world.h"

#include <LinearMath/btAlignedAllocator.h>

#include <malloc.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/physics/physics_layers.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {
// Bullet allocates through its own hook; counting there sees every allocation of the simulation.
std::atomic<long> gBulletAllocations{0};
// Each call adds one to the atomic counter before malloc runs, so a count taken between two points
// in time shows how often Bullet asked for memory. Installed and removed together with BulletFree,
// which must release what comes from here.
void* CountedBulletAlloc(size_t size) {
    ++gBulletAllocations;
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

namespace sniper::testing {
namespace {

using engine::Vec3;

using MessageTest = PhysicsTest;

// The zone is a 4 m cube centred on z = 10, so it spans z 8 to 12. The logs must hold exactly one
// enter and one exit per side, whatever the shape. A contact that is dropped and found again
// between steps would add extra lines and fail the comparison.
TEST_F(MessageTest, AKinematicBodyMovedIntoAStaticTriggerEntersOnceAndExitsOnce) {
    // Box against box is where Bullet keeps stale points; capsule against box has its own test.
    struct Case {
        const char* shape;
        std::function<engine::Collider&(PhysicsTest&)> make;
        // Used to place the shape's rear just past the zone: the box centre goes to 12.1 + 0.5 =
        // 12.6, the capsule centre to 12.1 + 1.0 = 13.1, and both rears end at 12.1.
        float halfLength;  // along Z
    };
    const Case cases[] = {
        {"sphere",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Sphere("mover", {0, 0, 0}, 0.5f);
         },
         0.5f},
        {"box",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Box("mover", {0, 0, 0}, {1, 1, 1});
         },
         0.5f},
        {"capsule",
         [](PhysicsTest& t) -> engine::Collider& {
             auto& capsule = t.Object("mover", {0, 0, 0}).Add<engine::CapsuleCollider>();
             capsule.SetDirection(2);
             return capsule;
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto& zone = Box("zone", {0, 0, 10}, {4, 4, 4}, true);
        auto& zoneLog = zone.Owner().Add<MessageLog>();
        auto& mover = c.make(*this);
        auto& moverLog = mover.Owner().Add<MessageLog>();
        auto& body = Body(mover, true);

        // At z = 0 the longest shape reaches only z = 1, seven metres short of the zone. Empty
        // logs here prove that the later enter comes from the move.
        Steps(3);
        EXPECT_TRUE(zoneLog.lines.empty());
        // At 8.5 the sphere and the box span 8.0 to 9.0 and the capsule 7.5 to 9.5, so each
        // overlaps the zone from its near face at 8. A single step must both finish the move and
        // deliver the messages.
        body.MoveTo({0, 0, 8.5f});
        Steps(1);
        EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter mover"}));
        EXPECT_EQ(moverLog.lines, (std::vector<std::string>{"enter zone"}));
        EXPECT_EQ(mover.GetTransform().Position(), (Vec3{0, 0, 8.5f}));
        for (float z : {9.5f, 10.0f, 11.5f}) {  // moving inside the volume enters nothing new
            body.MoveTo({0, 0, z});
            Steps(1);
        }
        // An enter repeated or an exit sent while the body sleeps would show up in the final
        // comparison, and so would a missing exit once the sleeping body is moved away.
        Steps(150);                                 // long enough for the body to fall asleep inside
        body.MoveTo({0, 0, 12.1f + c.halfLength});  // just clear of the zone's far face
        Steps(2);
        EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter mover", "exit mover"}));
        EXPECT_EQ(moverLog.lines, (std::vector<std::string>{"enter zone", "exit zone"}));
        // The next case builds objects with the same names at the same places, so the old zone and
        // mover have to be gone first.
        Scene().Clear();
    }
}

// Neither side is dynamic here, yet both must be told. The second step pushes the ball deeper
// while it still touches, and the single line in each log shows that a lasting contact is reported
// only when it begins.
TEST_F(MessageTest, AKinematicBodyMovedIntoAStaticSolidCollidesOnBothSides) {
    auto& wall = Box("wall", {0, 0, 10}, {4, 4, 1});
    auto& wallLog = wall.Owner().Add<MessageLog>();
    auto& mover = Sphere("mover", {0, 0, 0}, 0.5f);
    auto& moverLog = mover.Owner().Add<MessageLog>();
    auto& body = Body(mover, true);
    // The wall's near face is at 10 - 0.5 = 9.5 and the ball's front at 9.2 + 0.5 = 9.7, so they
    // overlap by 0.2. The expectations below describe this first step and not the deeper one at
    // 9.3.
    body.MoveTo({0, 0, 9.2f});
    Steps(1);
    body.MoveTo({0, 0, 9.3f});
    Steps(1);
    EXPECT_EQ(wallLog.lines, (std::vector<std::string>{"hit mover"}));
    EXPECT_EQ(moverLog.lines, (std::vector<std::string>{"hit wall"}));
    // Asserted, because the lines below index the first contact and would read past the end of an
    // empty list.
    ASSERT_EQ(moverLog.contacts.size(), 1u);
    // A contact carries the body of the other side: the wall has none, so the mover gets null,
    // while the wall gets the mover's body.
    EXPECT_EQ(moverLog.contacts[0].rigidBody, nullptr);
    EXPECT_EQ(wallLog.contacts[0].rigidBody, &body);
    ASSERT_FALSE(moverLog.points.empty());
    EXPECT_NEAR(moverLog.points[0].normal.z, -1, 1e-3f);  // from the wall towards the mover
    EXPECT_NEAR(wallLog.points[0].normal.z, 1, 1e-3f);
    // Negative separation is depth, 9.5 - 9.7 = -0.2. The contact point lies halfway through the
    // overlap, at 9.6.
    EXPECT_NEAR(moverLog.points[0].separation, -0.2f, 1e-3f);
    EXPECT_NEAR(moverLog.points[0].point.z, 9.6f, 1e-2f);  // between the wall face and the ball's front
    // It moved 9.2 m in one step of 0.02 s.
    EXPECT_NEAR(wallLog.contacts[0].relativeVelocity.z, 9.2f / tw.Clock().physicsStep, 1e-1f);
}

// The crate's underside starts at 2 - 0.5 = 1.5 above the ground's top at y = 0. It lands after
// about 0.55 s, and the rest of the 200 steps checks that resting, bouncing or falling asleep
// sends no second hit.
TEST_F(MessageTest, AFallingBoxHitsTheGroundOnceWithItsImpactVelocity) {
    auto& ground = Box("ground", {0, -1, 0}, {20, 2, 20});
    auto& groundLog = ground.Owner().Add<MessageLog>();
    auto& crate = Box("crate", {0, 2, 0}, {1, 1, 1});
    auto& crateLog = crate.Owner().Add<MessageLog>();
    Body(crate, false);
    Steps(200);
    EXPECT_EQ(groundLog.lines, (std::vector<std::string>{"hit crate"}));
    // The relative velocity is the other object's minus the receiver's, so the crate sees 0 -
    // (-5.4) = +5.4. The tolerance of 0.4 covers about two steps of gravity at 0.2 m/s each.
    EXPECT_EQ(crateLog.lines, (std::vector<std::string>{"hit ground"}));
    // Dropped 1.5 m: about 5.4 m/s downwards when it lands, so the ground rises at it.
    EXPECT_NEAR(crateLog.contacts[0].relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.4f);
}

// A message goes to the object holding the touching collider and to the object holding its body,
// while the other side hears only once and is given the collider. The core is added after the
// body, so the body also has to take in colliders that arrive late.
TEST_F(MessageTest, MessagesReachTheColliderObjectAndItsBodyObject) {
    auto& zone = Box("zone", {0, 0, 10}, {2, 2, 2}, true);
    auto& robot = Box("robot", {0, 0, 0}, {1, 1, 1});
    auto& robotLog = robot.Owner().Add<MessageLog>();
    auto& body = Body(robot, true);
    auto& core = Sphere("core", {0, 2, 0}, 0.3f, false, &robot.Owner());
    auto& coreLog = core.Owner().Add<MessageLog>();
    auto& zoneLog = zone.Owner().Add<MessageLog>();

    // The robot's box then spans y -2.5 to -1.5, below the zone's -1 to 1, while the core sits at
    // y = 0. The robot's own line can therefore come only from its child.
    body.MoveTo({0, -2, 10});  // only the core reaches into the zone
    Steps(1);
    EXPECT_EQ(coreLog.lines, (std::vector<std::string>{"enter zone"}));
    EXPECT_EQ(robotLog.lines, (std::vector<std::string>{"enter zone"}));
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter core"}));
}

// One body carries colliders on two layers, so the layer rule has to be applied per collider: the
// arm enters while the mover, in the middle of the same zone, stays silent.
TEST_F(MessageTest, IgnoredLayersMakeNoMessages) {
    engine::Physics::IgnoreLayerCollision(8, 9);
    auto& zone = Box("zone", {0, 0, 10}, {4, 4, 4}, true);
    zone.Owner().SetLayer(8);
    auto& zoneLog = zone.Owner().Add<MessageLog>();
    auto& mover = Sphere("mover", {0, 0, 0}, 0.5f);
    mover.Owner().SetLayer(9);
    auto& body = Body(mover, true);
    // A child of the body on a layer that does collide with the zone.
    Sphere("arm", {0, 1, 0}, 0.2f, false, &mover.Owner());
    body.MoveTo({0, 0, 10});
    Steps(2);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter arm"}));
    // Lifting the rule must bring the overlap to life although nothing moves any more, so the
    // mover enters on the next step. The arm, already inside, is not announced again.
    engine::Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter arm", "enter mover"}));
}

// The physics module is added last, after the scene is filled, which is why this test builds its
// own world. The ground counts as a collider without a body, hence two colliders and one body.
// Coming to rest at y = 0.5 shows that the crate is really simulated against the ground.
TEST(PhysicsWorldModule, TakesOverTheCollidersAndBodiesAlreadyInTheScene) {
    TestWorld tw;
    auto& ground = tw.Scene().CreateObject("ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.Add<engine::BoxCollider>().SetSize({10, 2, 10});
    auto& crate = tw.Scene().CreateObject("crate");
    crate.GetTransform().SetPosition({0, 3, 0});
    crate.Add<engine::BoxCollider>();
    crate.Add<engine::RigidBody>();
    auto& physics = tw.World().AddModule<engine::PhysicsWorld>();
    EXPECT_EQ(physics.ColliderCount(), 2);
    EXPECT_EQ(physics.BodyCount(), 1);
    tw.Seconds(3);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

// Destroys its own object, the other object, or both, from inside the message.
class Destroyer : public engine::Behaviour {
public:
    enum class What { Self, Other, Both, Nothing };
    void OnTriggerEntered(engine::Collider& other) override {
        // Counted before anything is destroyed, and through a pointer to the test's own variable,
        // so the number can still be read when this component's object is gone.
        ++*calls;
        if (what == What::Self || what == What::Both) engine::DestroyNow(Owner());
        if (what == What::Other || what == What::Both) engine::DestroyNow(other.Owner());
    }
    What what = What::Nothing;
    // Has to be set before the first message arrives, since the handler dereferences it without a
    // check.
    int* calls = nullptr;
};

// The expected counts rest on two orders: for each pair the zone is told before the mover, and the
// first mover's pair comes before the second's. With Self, the zone dies in its first call, so no
// mover hears anything and both live on. With Other, each mover dies before its own message,
// giving two zone calls and no mover calls.
TEST_F(MessageTest, DestroyingObjectsInsideTheMessageIsSafe) {
    struct Case {
        Destroyer::What what;
        int zoneCalls;  // the zone destroys on its first message; later ones to the dead are dropped
        int moverCalls;
        bool zoneAlive;
        bool firstMoverAlive;
        bool secondMoverAlive;
    };
    const Case cases[] = {
        {Destroyer::What::Self, 1, 0, false, true, true},
        {Destroyer::What::Other, 2, 0, true, false, false},
        {Destroyer::What::Both, 1, 0, false, false, true},
        {Destroyer::What::Nothing, 2, 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        int zoneCalls = 0;
        int moverCalls = 0;
        auto& zone = Box("zone", {0, 0, 10}, {4, 4, 4}, true);
        auto& destroyer = zone.Owner().Add<Destroyer>();
        destroyer.what = c.what;
        destroyer.calls = &zoneCalls;
        // Taken while the object is certainly alive. After the steps the plain references may
        // point at destroyed objects, so only these handles and the two counters are read.
        engine::Ref<engine::SceneObject> zoneRef(&zone.Owner());
        // Two movers enter in the same step.
        std::vector<engine::Ref<engine::SceneObject>> movers;
        // With radius 0.5 the balls span x -1.5 to -0.5 and 0.5 to 1.5: both fit in the zone and
        // they do not touch each other.
        for (float x : {-1.0f, 1.0f}) {
            auto& mover = Sphere("mover", {x, 0, 0}, 0.5f);
            Body(mover, true).MoveTo({x, 0, 10});
            // The movers keep the default Nothing, so they count their messages and destroy
            // nothing.
            mover.Owner().Add<Destroyer>().calls = &moverCalls;
            movers.emplace_back(&mover.Owner());
        }
        Steps(3);
        EXPECT_EQ(zoneCalls, c.zoneCalls);
        EXPECT_EQ(moverCalls, c.moverCalls);
        EXPECT_EQ(static_cast<bool>(zoneRef), c.zoneAlive);
        EXPECT_EQ(static_cast<bool>(movers[0]), c.firstMoverAlive);
        EXPECT_EQ(static_cast<bool>(movers[1]), c.secondMoverAlive);
        Scene().Clear();
        // One step over the emptied scene, so that contacts remembered from destroyed objects
        // would come to light here and not in the next case.
        Steps(1);
    }
}

TEST_F(MessageTest, FiveHundredKinematicRobotsStepWithoutAllocating) {
    Box("ground", {0, -1, 0}, {2000, 2, 2000});
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j)
            Box("building", {(i - 4.5f) * 56, 4, (j - 4.5f) * 56}, {4, 8, 4});
    }
    constexpr int kRobots = 500;
    // The root of 500 is 22.4, so the grid has 23 columns and 22 rows, the last one not full.
    // Starts are 28 m apart and the circles have radius 10, which leaves at least 6 m between
    // capsules of radius 1.
    int cols = static_cast<int>(std::ceil(std::sqrt(kRobots)));
    std::vector<engine::RigidBody*> robots;
    std::vector<Vec3> starts;
    for (int k = 0; k < kRobots; ++k) {
        int c = k % cols;
        int r = k / cols;
        Vec3 start{(c - cols / 2) * 28.0f + 14, 3, (r - cols / 2) * 28.0f + 14};
        auto& robot = Object("robot", start);
        auto& capsule = robot.Add<engine::CapsuleCollider>();
        capsule.SetRadius(1);
        capsule.SetHeight(6);
        auto& body = robot.Add<engine::RigidBody>();
        body.SetKinematic(true);
        robots.push_back(&body);
        starts.push_back(start);
    }
    engine::World& world = tw.World();
    float step = 0.02f;
    // The step index is absolute, so the second run continues the circles where the first one
    // stopped. Each step turns a robot by 0.02 rad, or 0.2 m along its circle, and robot k starts
    // k radians ahead.
    auto run = [&](int from, int count) {
        for (int s = from; s < from + count; ++s) {
            for (size_t k = 0; k < robots.size(); ++k) {
                float angle = s * 0.02f + k;
                robots[k]->MoveTo(starts[k] + Vec3{10 * std::sin(angle), 0, 10 * std::cos(angle)});
            }
            // The hit is not used. The ray is cast so that the cost of a query falls under the
            // allocation check too.
            engine::Physics::CastRay(
                engine::Ray::Make({0, 30, -520}, starts[s % kRobots] - Vec3{0, 30, -520}));
            // The module's hooks are called directly, not through a world frame, so that only
            // physics work happens between the two heap readings.
            physics.OnPhysicsStep(world, step);
            physics.OnAfterPhysicsStep(world);
        }
    };
    run(0, 50);  // warm up: pairs, manifolds and buffers reach their size
    // Blocks from the warm-up may be freed through the new hook; this works because Bullet's
    // default allocator also uses malloc and free.
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    gBulletAllocations = 0;
    // Bytes in use by the whole process, which covers engine code outside Bullet. It shows only
    // the net change, so a block allocated and freed again between the readings is seen by the
    // Bullet counter alone.
    size_t heapBefore = mallinfo2().uordblks;
    run(50, 100);
    size_t heapAfter = mallinfo2().uordblks;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(gBulletAllocations, 0);
    EXPECT_EQ(heapAfter, heapBefore);
    EXPECT_EQ(physics.BodyCount(), kRobots);
    // The last step index is 50 + 100 - 1 = 149, so robot 7 must stand at angle 149 * 0.02 + 7.
    Vec3 expected = starts[7] + Vec3{10 * std::sin(149 * 0.02f + 7), 0, 10 * std::cos(149 * 0.02f + 7)};
    EXPECT_NEAR(glm::length(robots[7]->GetTransform().Position() - expected), 0, 1e-3f);
}

}  // namespace
}  // namespace sniper::testing
