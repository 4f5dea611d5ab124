/*
 * Checks boxes, rays and planes against results that can be worked out by hand. Boxes are built
 * from corners, grown, and tested against points, other boxes and rays. Rays are made through a
 * factory that normalises direction, so the hit distances expected from boxes and planes are in
 * world units. Edge contact counts as a hit throughout the box tests.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using test::VecNear;

TEST(Bounds, CornersSizeAndGrowth) {
    Bounds box = Bounds::FromMinMax({2, 3, 4}, {-2, -1, 0});  // corners in any order
    EXPECT_EQ(box.center, Vec3(0, 1, 2));
    // Extents are half sizes: x runs from -2 to 2, giving an extent of 2 and a size of 4.
    EXPECT_EQ(box.extents, Vec3(2, 2, 2));
    EXPECT_EQ(box.Size(), Vec3(4, 4, 4));
    EXPECT_EQ(box.Min(), Vec3(-2, -1, 0));
    EXPECT_EQ(box.Max(), Vec3(2, 3, 4));

    Bounds grown{};
    grown.Encapsulate(Vec3(1, 2, 3));
    grown.Encapsulate(Vec3(-1, 0, 0));
    EXPECT_EQ(grown.Min(), Vec3(-1, 0, 0));
    EXPECT_EQ(grown.Max(), Vec3(1, 2, 3));
    grown.Encapsulate(Vec3(0, 1, 1));  // already inside
    EXPECT_EQ(grown.Max(), Vec3(1, 2, 3));
    // Only two sides move: z minimum drops from 0 to -5 and x maximum rises from 1 to 4. The other
    // sides already enclose the added box.
    grown.Encapsulate(Bounds::FromMinMax({0, 0, -5}, {4, 1, 0}));
    EXPECT_EQ(grown.Min(), Vec3(-1, 0, -5));
    EXPECT_EQ(grown.Max(), Vec3(4, 2, 3));
}

TEST(Bounds, ContainsIntersectsAndClosestPoint) {
    const Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_TRUE(box.Contains({2, 0, 1}));  // on a face
    EXPECT_FALSE(box.Contains({2.01f, 1, 1}));
    EXPECT_FALSE(box.Contains({1, -0.01f, 1}));

    struct Case {
        Bounds other;
        bool expected;
    };
    const std::vector<Case> cases = {
        {Bounds::FromMinMax({1, 1, 1}, {3, 3, 3}), true},
        {Bounds::FromMinMax({2, 0, 0}, {3, 1, 1}), true},  // touching faces
        {Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true},
        {Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1}), false},
        {Bounds::FromMinMax({0, 0, 3}, {2, 2, 4}), false},  // apart on z only
    };
    // Each pair is tested both ways round, as overlap must not depend on which box asks.
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(c.other), c.expected);
        EXPECT_EQ(c.other.Intersects(box), c.expected);
    }

    EXPECT_EQ(box.ClosestPoint({1, 1, 1}), Vec3(1, 1, 1));
    // Each axis is clamped on its own: 5 becomes 2, -1 becomes 0, and 1 stays.
    EXPECT_EQ(box.ClosestPoint({5, -1, 1}), Vec3(2, 0, 1));
}

TEST(Bounds, IntersectRay) {
    const Bounds box = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    struct Case {
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float distance;
    };
    // The diagonal ray moves 4 units on both x and y to reach the corner edge, so it travels 4√2.
    // The last ray climbs half a unit per unit of x and is at y = 2 when it reaches x = -1, above
    // the box.
    const std::vector<Case> cases = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{0, 0, -5}, {0, 0, -1}, false, 0},  // pointing away
        {{0, 0, 0}, {1, 0, 0}, true, 0},     // starts inside
        {{0, 2, -5}, {0, 0, 1}, false, 0},   // parallel, outside the y slab
        {{0, 1, -5}, {0, 0, 1}, true, 4},    // grazing the top face
        {{-5, -5, 0}, {1, 1, 0}, true, 4 * 1.41421356f},
        {{-5, 0, 0}, {1, 0.5f, 0}, false, 0},  // passes above
    };
    for (const Case& c : cases) {
        float distance = -1;
        Ray ray = Ray::Make(c.origin, c.direction);
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        EXPECT_EQ(box.IntersectRay(ray, &distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
    // The distance argument can be left out when only the hit matters.
    EXPECT_TRUE(box.IntersectRay(Ray::Make({0, 0, -5}, {0, 0, 1})));
}

TEST(Ray, MakeNormalisesTheDirection) {
    Ray ray = Ray::Make({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(ray.direction, Vec3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(2), Vec3(1, 2, 5));
    // A zero direction stays zero; dividing by its length would give NaN.
    EXPECT_EQ(Ray::Make({0, 0, 0}, Vec3(0.0f)).direction, Vec3(0.0f));
}

TEST(Plane, SidesDistancesAndRaycasts) {
    // The normal of length 5 is normalised, so distances aren't scaled by it. The plane is y = 2,
    // which puts y = 5 at distance 3.
    const Plane ground = Plane::FromNormalAndPoint({0, 5, 0}, {0, 2, 0});
    EXPECT_TRUE(VecNear(ground.normal, axis::Up));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, 5, 1}), 3);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, -1, 1}), -3);
    EXPECT_TRUE(ground.GetSide({0, 2.5f, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1.5f, 0}));
    EXPECT_TRUE(VecNear(ground.ClosestPointOnPlane({4, 9, -1}), Vec3(4, 2, -1)));

    float enter = -1;
    EXPECT_TRUE(ground.Raycast(Ray::Make({0, 10, 0}, {0, -1, 1}), enter));
    // The ray must drop 8 units while moving equally far along z, so its path is 8√2.
    EXPECT_NEAR(enter, 8 * 1.41421356f, 1e-4f);
    // The out value is written on a miss as well: -8 for a plane behind the origin, 0 for a
    // parallel ray. Callers must go by the return value.
    EXPECT_FALSE(ground.Raycast(Ray::Make({0, 10, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -8);  // behind the ray
    EXPECT_FALSE(ground.Raycast(Ray::Make({0, 10, 0}, {1, 0, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 0);  // parallel
}

}  // namespace
}  // namespace engine
