// Ray casts and other queries against colliders.

#include "engine/physics/physics.h"

#include <functional>

#include "engine/math/quaternion.h"
#include "engine/physics/physics_layers.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::Physics;
using engine::Ray;
using engine::Vec3;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using RayTest = PhysicsTest;

TEST_F(RayTest, NearestHitHasPointNormalAndDistanceForEveryShape) {
    struct Case {
        const char* name;
        // Builds the target in the running test's scene. The returned reference is good only until
        // the scene is cleared at the end of the pass.
        std::function<engine::Collider&(PhysicsTest&)> make;
        Ray ray;
        Vec3 point;
        Vec3 normal;
    };
    const Case cases[] = {
        {"box",
         [](PhysicsTest& t) -> engine::Collider& {
             // The size is the full extent, so the front face lies at 10 - 6 / 2 = 7 and the top,
             // for the next case, at 4 / 2 = 2.
             return t.Box("target", {0, 0, 10}, {2, 4, 6});
         },
         Ray::Make({0, 1, 0}, {0, 0, 1}),
         {0, 1, 7},
         {0, 0, -1}},
        {"box from above",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Box("target", {0, 0, 10}, {2, 4, 6});
         },
         Ray::Make({0.5f, 20, 9}, {0, -1, 0}),
         {0.5f, 2, 9},
         {0, 1, 0}},
        {"sphere",
         [](PhysicsTest& t) -> engine::Collider& {
             return t.Sphere("target", {3, 0, 0}, 1);
         },
         Ray::Make({0, 0, 0}, {1, 0, 0}),
         {2, 0, 0},
         {-1, 0, 0}},
        {"capsule side",
         [](PhysicsTest& t) -> engine::Collider& {
             // The capsule stands along y unless told otherwise, and its height includes the round
             // ends. With height 6 and radius 1 the straight part runs from y = -2 to 2, so the
             // ray at y = 1.5 meets the side at z = 5 - 1 = 4.
             auto& c = t.Object("target", {0, 0, 5}).Add<engine::CapsuleCollider>();
             c.SetRadius(1);
             c.SetHeight(6);
             return c;
         },
         Ray::Make({0, 1.5f, 0}, {0, 0, 1}),
         {0, 1.5f, 4},
         {0, 0, -1}},
        {"capsule end",
         [](PhysicsTest& t) -> engine::Collider& {
             // Hit from below, the tip of the round end lies at half the height: -6 / 2 = -3.
             auto& c = t.Object("target", {0, 0, 0}).Add<engine::CapsuleCollider>();
             c.SetRadius(1);
             c.SetHeight(6);
             return c;
         },
         Ray::Make({0, -10, 0}, {0, 1, 0}),
         {0, -3, 0},
         {0, -1, 0}},
        {"capsule along x, scaled",
         [](PhysicsTest& t) -> engine::Collider& {
             auto& o = t.Object("target", {0, 0, 0});
             o.GetTransform().SetLocalScale({2, 1, 1});
             auto& c = o.Add<engine::CapsuleCollider>();
             c.SetRadius(0.5f);
             c.SetHeight(2);
             // Direction 0 lays the capsule along x, where the object's scale of 2 stretches its
             // height from 2 to 4, so the end lies at x = -2.
             c.SetDirection(0);
             return c;
         },
         Ray::Make({-10, 0, 0}, {1, 0, 0}),
         {-2, 0, 0},
         {-1, 0, 0}},
        {"rotated box",
         [](PhysicsTest& t) -> engine::Collider& {
             auto& box = t.Box("target", {0, 0, 10}, {2, 2, 2});
             // Turned by 45 degrees, the box points an edge at the ray's side, at z = 10 -
             // sqrt(2). The face slopes back from there at 45 degrees, so at x = 0.3 it is met 0.3
             // further on, with a normal halfway between +x and -z.
             box.GetTransform().SetRotation(engine::Euler(0, 45, 0));
             return box;
         },
         Ray::Make({0.3f, 0, 0}, {0, 0, 1}),
         {0.3f, 0, 10.3f - std::sqrt(2.0f)},
         {0.70711f, 0, -0.70711f}},
        {"box centre offset and scale",
         [](PhysicsTest& t) -> engine::Collider& {
             auto& box = t.Box("target", {0, 0, 10}, {1, 1, 1});
             // The centre is in the object's own space and scales with it: 10 + 1 * 2 = 12. The
             // scaled box is 2 deep, so its front face is at z = 11.
             box.SetCenter({0, 0, 1});
             box.GetTransform().SetLocalScale({2, 2, 2});
             return box;
         },
         Ray::Make({0, 0, 0}, {0, 0, 1}),
         {0, 0, 11},
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Collider& target = c.make(*this);
        // A wide box further along the z rays, so those cases also show that the nearest hit wins.
        Box("behind", {0, 0, 40}, {50, 50, 1});
        auto hit = Physics::CastRay(c.ray);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &target);
        ExpectNear(hit->point, c.point);
        ExpectNear(hit->normal, c.normal);
        EXPECT_NEAR(hit->distance, glm::length(c.point - c.ray.origin), kTolerance);
        EXPECT_EQ(hit->rigidBody, nullptr);
        // Removes this case's target and the box behind it, which would otherwise stand in the way
        // of the next case.
        Scene().Clear();
    }
}

TEST_F(RayTest, StartingInsideAColliderDoesNotHitIt) {
    auto& outer = Box("outer", {0, 0, 0}, {4, 4, 4});
    Sphere("ball", {0, 0, 10}, 3);
    auto& capsule = Object("capsule", {0, 0, 20}).Add<engine::CapsuleCollider>();
    capsule.SetRadius(1);
    capsule.SetHeight(4);
    auto& wall = Box("wall", {0, 0, 30}, {10, 10, 1});

    // The first two origins are the centres of the outer box and the ball. The third lies in the
    // capsule's upper round end, whose centre is at y = 1, and from there only the wall is ahead.
    for (Vec3 origin : {Vec3{0, 0, 0}, Vec3{0, 0, 10}, Vec3{0, 1.5f, 20}}) {
        SCOPED_TRACE(origin.z);
        auto hit = Physics::CastRay(Ray::Make(origin, {0, 0, 1}));
        ASSERT_TRUE(hit);
        EXPECT_NE(hit->collider, &outer);
        if (origin.z >= 20) {
            EXPECT_EQ(hit->collider, &wall);
        }
    }
    // Seen from outside, the same colliders are hit.
    auto hit = Physics::CastRay(Ray::Make({0, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &outer);
    // The collider's own ray test follows the same rule as the query over the whole scene.
    EXPECT_EQ(outer.Raycast(Ray::Make({0, 0, 0}, {0, 0, 1})), std::nullopt);
}

TEST_F(RayTest, LayerMaskTriggersAndDistanceFilterHits) {
    auto& front = Box("front", {0, 0, 5}, {2, 2, 1});
    front.Owner().SetLayer(8);
    auto& trigger = Box("trigger", {0, 0, 3}, {2, 2, 1}, true);
    auto& back = Box("back", {0, 0, 10}, {2, 2, 1});
    auto& ignored = Box("ignored", {0, 0, 1}, {2, 2, 1});
    // Layer 2 is left out of the default raycast mask, so this nearest box shows up only when a
    // mask includes that layer.
    ignored.Owner().SetLayer(2);
    Ray ray = Ray::Make({0, 0, 0}, {0, 0, 1});

    // Two nearer boxes are passed over: one for its layer, the other because triggers are not hit
    // by default.
    EXPECT_EQ(Physics::CastRay(ray)->collider, &front);
    EXPECT_EQ(Physics::CastRay(ray, Physics::kInfinity,
                               engine::LayerMask::DefaultRaycast & ~engine::LayerMask::Of(8))
                  ->collider,
              &back);
    EXPECT_EQ(Physics::CastRay(ray, Physics::kInfinity, engine::LayerMask::Of(8))->collider, &front);
    EXPECT_EQ(Physics::CastRay(ray, Physics::kInfinity, engine::LayerMask::DefaultRaycast,
                               engine::TriggerQuery::Collide)
                  ->collider,
              &trigger);
    // A mask of all layers still does not bring in triggers, but here the ignored box is nearer
    // than the trigger anyway.
    EXPECT_EQ(Physics::CastRay(ray, Physics::kInfinity, engine::LayerMask::All)->collider, &ignored);
    // The first box that counts begins at z = 4.5, beyond the limit of 4.
    EXPECT_FALSE(Physics::CastRay(ray, 4.0f));

    auto all =
        Physics::CastRayAll(ray, Physics::kInfinity, engine::LayerMask::All, engine::TriggerQuery::Collide);
    // The hits come back by distance, at 0.5, 2.5, 4.5 and 9.5. The boxes were created in another
    // order, so creation order would not pass.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider, &ignored);
    EXPECT_EQ(all[1].collider, &trigger);
    EXPECT_EQ(all[2].collider, &front);
    EXPECT_EQ(all[3].collider, &back);
}

TEST_F(RayTest, LayerNamesHaveTheBuiltInDefaultsAndCanBeAdded) {
    EXPECT_EQ(Physics::LayerFromName("Default"), 0);
    EXPECT_EQ(Physics::LayerFromName("Ignore Raycast"), 2);
    EXPECT_EQ(Physics::LayerFromName("UI"), 5);
    // An unknown name gives -1. The settings test names layer 8 "Enemy", so this check relies on
    // layer names not carrying over from one test to the next.
    EXPECT_EQ(Physics::LayerFromName("Enemy"), -1);
    Physics::SetLayerName(9, "Enemy");
    EXPECT_EQ(Physics::LayerFromName("Enemy"), 9);
    EXPECT_EQ(Physics::LayerName(9), "Enemy");
    // A name without a layer adds no bit to the mask, leaving bit 9 for "Enemy" and bit 0 for
    // "Default".
    EXPECT_EQ(engine::LayerMask::FromNames({"Enemy", "Default", "Nope"}).bits, (1u << 9) | 1u);
}

TEST_F(RayTest, MovedTransformsAreSeenAfterSyncOrAStep) {
    auto& box = Box("box", {0, 0, 5}, {1, 1, 1});
    // Runs along the x axis at z = 0, so it can meet the box only while physics has it at the
    // origin.
    Ray ray = Ray::Make({10, 0, 0}, {-1, 0, 0});
    EXPECT_FALSE(Physics::CastRay(ray));
    box.GetTransform().SetPosition({0, 0, 0});
    EXPECT_FALSE(Physics::CastRay(ray));  // not synced yet
    // Hands the moved transform to the queries without running a step; the later move relies on a
    // step instead.
    Physics::SyncTransforms();
    auto hit = Physics::CastRay(ray);
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, {0.5f, 0, 0});

    box.GetTransform().SetPosition({0, 0, -5});
    Steps(1);
    EXPECT_FALSE(Physics::CastRay(ray));
}

TEST_F(RayTest, ChildColliderOfABodyReportsItselfAndTheBody) {
    auto& root = Box("robot", {0, 0, 10}, {2, 2, 2});
    auto& body = Body(root, true);
    // The position is in world space, 3 above the body, and clear of the root box, which ends at y
    // = 1.
    auto& core = Sphere("core", {0, 3, 10}, 0.5f, false, &root.Owner());
    core.Owner().SetLayer(9);

    auto hit = Physics::CastRay(Ray::Make({0, 3, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &core);
    EXPECT_EQ(hit->rigidBody, &body);
    EXPECT_EQ(core.AttachedRigidBody(), &body);
    ExpectNear(hit->point, {0, 3, 9.5f});
    // The child's own layer decides, not the body's.
    EXPECT_FALSE(
        Physics::CastRay(Ray::Make({0, 3, 0}, {0, 0, 1}), Physics::kInfinity, engine::LayerMask::Of(0)));

    // Moving the body through a step carries the child along.
    body.MoveTo({5, 0, 10});
    Steps(1);
    hit = Physics::CastRay(Ray::Make({5, 3, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &core);
    ExpectNear(core.GetTransform().Position(), {5, 3, 10});

    // Animation moves the child against its body: the next step carries that over.
    core.GetTransform().SetLocalPosition({0, 0, -3});
    Steps(1);
    hit = Physics::CastRay(Ray::Make({5, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &core);
    // The child now sits 3 in front of the body at {5, 0, 10}, at z = 7, and its radius of 0.5
    // puts the hit at 6.5. That is nearer than the root box, whose face is at z = 9.
    ExpectNear(hit->point, {5, 0, 6.5f});
}

TEST_F(RayTest, ALoneChildColliderFollowsItsAnimatedObject) {
    auto& robot = Object("robot", {0, 0, 10});
    auto& body = robot.Add<engine::RigidBody>();
    body.SetKinematic(true);
    // The only collider of this body, on a child: the body's own object has none, and its solid
    // must still follow the child.
    auto& arm = Sphere("arm", {0, 2, 10}, 0.5f, false, &robot);
    // Each move of 1 is more than the radius of 0.5, so a ball left at its previous place would be
    // missed by the ray.
    for (float x : {0.0f, 1.0f, 2.0f}) {
        arm.GetTransform().SetLocalPosition({x, 2, 0});
        Steps(1);
        auto hit = Physics::CastRay(Ray::Make({x, 2, 0}, {0, 0, 1}));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &arm);
        ExpectNear(hit->point, {x, 2, 9.5f});
    }
    ExpectNear(robot.GetTransform().Position(), {0, 0, 10});
}

// The bullet stops by casting a ray from its old position to its new one before each move.
TEST_F(RayTest, AFastBulletsStepRayFindsAThinWall) {
    auto& wall = Box("wall", {0, 1, 20}, {10, 10, 0.05f});
    // The bullet is a trigger, which ray casts skip by default, so its own step ray cannot stop on
    // it.
    auto& bullet = Sphere("bullet", {0, 1, 0}, 0.05f, true);
    auto& body = Body(bullet, true, false);
    constexpr float kSpeed = 300;
    float step = tw.Clock().physicsStep;
    std::optional<engine::RaycastHit> stop;
    // Ten passes reach the wall only while a physics step is at least about 0.0067 s, as 10 * 300
    // * 0.0067 is about 20. A smaller step needs more passes.
    for (int i = 0; i < 10 && !stop; ++i) {
        Vec3 from = bullet.GetTransform().Position();
        Vec3 to = from + Vec3{0, 0, kSpeed * step};
        // Limited to the length of one step, so the wall is found only in the step that would
        // reach it. With a step of 0.02 s that would be 6 units, 120 times the wall's thickness.
        stop = Physics::CastRay(Ray::Make(from, to - from), kSpeed * step);
        body.MoveTo(stop ? stop->point : to);
        Steps(1);
    }
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->collider, &wall);
    // The bullet's centre is moved to the hit point itself, which lies on the wall's front face,
    // half of 0.05 before z = 20. Its radius is not taken off.
    EXPECT_NEAR(bullet.GetTransform().Position().z, 20 - 0.025f, 1e-3f);
}

TEST_F(RayTest, SphereCastAndOverlapSphere) {
    auto& near = Box("near", {0, 0, 5}, {1, 1, 1});
    auto& side = Sphere("side", {0.8f, 0, 10}, 0.5f);
    Box("start", {0, 0, 0}, {1, 1, 1});

    // A ball of radius 0.5 from the origin: it starts inside "start" and passes through it.
    auto hit = Physics::SphereCast(Ray::Make({0, 0, 0}, {0, 0, 1}), 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    // The distance is how far the ball's centre travels: the near box begins at 4.5, and the ball
    // touches it 0.5 earlier.
    EXPECT_NEAR(hit->distance, 4, 1e-2f);

    near.GetTransform().SetPosition({0, 0, -50});
    // Without this the next cast would still meet the near box at its old place.
    Physics::SyncTransforms();
    hit = Physics::SphereCast(Ray::Make({0, 0, 0}, {0, 0, 1}), 0.5f);
    // The side sphere's centre is 0.8 off the path, less than the two radii together (0.5 + 0.5)
    // but more than its own radius.
    ASSERT_TRUE(hit);  // grazes the side sphere, which a thin ray misses
    EXPECT_EQ(hit->collider, &side);
    EXPECT_FALSE(Physics::CastRay(Ray::Make({0, 0, 2}, {0, 0, 1})));

    auto found = Physics::OverlapSphere({0.8f, 0, 8.8f}, 1.0f);
    // The centres are 10 - 8.8 = 1.2 apart, within the radii's sum of 1.5. The query below, from z
    // = 8, is 2 away and finds nothing.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &side);
    EXPECT_TRUE(Physics::OverlapSphere({0.8f, 0, 8.0f}, 1.0f).empty());
}

// Every query sees every solid of a body of several colliders where it is, also one that only
// reaches a later solid (a dynamic body's compound is shifted to its centre of mass).
TEST_F(RayTest, QueriesFindEachSolidOfABodyOfSeveralColliders) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        auto& root = Box("hips", {0, 0, 10}, {1, 1, 1});
        // Without gravity the dynamic body stays in place during the step, so both passes can
        // expect the same positions.
        Body(root, kinematic, false);
        std::vector<engine::Collider*> solids{&root};
        solids.push_back(&Sphere("core", {4, 0, 10}, 0.5f, false, &root.Owner()));
        solids.push_back(&Box("hand", {8, 0, 10}, {1, 1, 1}, false, &root.Owner()));
        Steps(1);
        for (size_t i = 0; i < solids.size(); ++i) {
            SCOPED_TRACE(solids[i]->Owner().Name());
            // The solids were added in order along x, 4 apart, so the index gives the place: 0, 4
            // and 8. At that spacing no query reaches a neighbour.
            const float x = 4.0f * static_cast<float>(i);
            // Overlaps only the solid's near face, from in front of it.
            auto found = Physics::OverlapSphere({x, 0, 9.2f}, 0.4f);
            // The query ball ends at z = 9.6, only 0.1 behind the near faces at 9.5.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], solids[i]);
            auto hit = Physics::CastRay(Ray::Make({x, 0, 0}, {0, 0, 1}));
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider, solids[i]);
            ExpectNear(hit->point, {x, 0, 9.5f});
            auto swept = Physics::SphereCast(Ray::Make({x, 0, 0}, {0, 0, 1}), 0.1f);
            ASSERT_TRUE(swept);
            EXPECT_EQ(swept->collider, solids[i]);
            // The swept ball touches when its centre is one radius before the face: 9.5 - 0.1 =
            // 9.4.
            EXPECT_NEAR(swept->distance, 9.4f, 1e-2f);
        }
        // The next pass builds its body at the same place, so the old one has to go first; the
        // list of solids is made anew as well.
        Scene().Clear();
    }
}

TEST_F(RayTest, ClosestPointAndBounds) {
    auto& box = Box("box", {0, 0, 0}, {2, 2, 2});
    box.GetTransform().SetRotation(engine::Euler(0, 45, 0));
    // Turned by 45 degrees, the box has an edge towards +z, at half the diagonal of its 2 by 2
    // base.
    ExpectNear(box.ClosestPoint({0, 0, 5}), {0, 0, std::sqrt(2.0f)});
    // A point inside the box is its own closest point and is not moved to the surface.
    ExpectNear(box.ClosestPoint({0.2f, 0.1f, 0}), {0.2f, 0.1f, 0});
    engine::Bounds bounds = box.GetBounds();
    // Extents are half sizes. The turn widens the box around x and z from 1 to sqrt(2) and leaves
    // y alone.
    ExpectNear(bounds.extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)});

    auto& capsule = Object("capsule", {0, 10, 0}).Add<engine::CapsuleCollider>();
    capsule.SetHeight(4);
    ExpectNear(capsule.ClosestPoint({0, 20, 0}), {0, 12, 0});
    // Only the height was set, so the 0.5 comes from the default radius. Half the height of 4
    // gives the 2 here and the top at y = 12 above.
    ExpectNear(capsule.GetBounds().extents, {0.5f, 2, 0.5f});
}

}  // namespace
}  // namespace sniper::testing
