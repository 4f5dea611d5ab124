/*
 * Checks the camera's mapping between pixels, rays and world points, then how the static lookups
 * choose and order cameras. The projection tests go both ways: ScreenToWorld output is fed to
 * WorldToScreen and compared with ScreenRay, while hand-computed numbers catch an error that both
 * directions might share. Each test gets its own TestWorld through the fixture, so cameras made in
 * one test cannot show up in another's Main or AllByDepth.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using engine::test::VecNear;

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const char* name, Vec3 position = {}, Vec3 euler = {}) {
        engine::SceneObject& object = tw.Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.Add<Camera>();
    }
    TestWorld tw;  // screen 540 x 960
};

TEST_F(CameraTest, ScreenCentreRayIsTheForwardAxisFromTheNearPlane) {
    // The yaw and pitch are there so that a ray built in camera space but never rotated into the
    // world would fail.
    Camera& camera = MakeCamera("Cam", {1, 2, 3}, {10, 30, 0});
    engine::Ray ray = camera.ScreenRay({270, 480});
    Vec3 forward = camera.GetTransform().Forward();
    EXPECT_TRUE(VecNear(ray.direction, forward));
    EXPECT_TRUE(VecNear(ray.origin, Vec3(1, 2, 3) + forward * camera.nearClip));

    // A target texture sets the pixel area instead of the screen.
    camera.targetTexture = engine::RenderTexture::Create(100, 50);
    EXPECT_EQ(camera.PixelWidth(), 100);
    EXPECT_TRUE(VecNear(camera.ScreenRay({50, 25}).direction, forward));
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    struct Case {
        float fieldOfView;
        bool orthographic;
        Vec2 pixel;
        float depth;
    };
    const Case cases[] = {
        {60, false, {0, 0}, 5},    {60, false, {540, 960}, 12},  {30, false, {100, 800}, 40},
        {90, false, {400, 50}, 1}, {120, false, {10, 480}, 3},   {15, false, {270, 900}, 250},
        {60, true, {0, 960}, 7},   {60, true, {333, 123}, 0.5f},
    };
    Camera& camera = MakeCamera("Cam", {-4, 1.5f, 10}, {-20, 135, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "fov " << c.fieldOfView << " ortho " << c.orthographic << " pixel (" << c.pixel.x
                     << ", " << c.pixel.y << ") depth " << c.depth);
        camera.fieldOfView = c.fieldOfView;
        camera.orthographic = c.orthographic;
        Vec3 world = camera.ScreenToWorld({c.pixel, c.depth});
        EXPECT_TRUE(VecNear(camera.WorldToScreen(world), Vec3(c.pixel, c.depth), 2e-3f));
        // The ray through the pixel passes through the point.
        engine::Ray ray = camera.ScreenRay(c.pixel);
        EXPECT_NEAR(engine::Magnitude(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane and is usually slanted, so the distance along it is not
        // the depth. With a unit direction, the dot product gives the distance GetPoint needs.
        float along = engine::Dot(world - ray.origin, ray.direction);
        EXPECT_TRUE(VecNear(ray.GetPoint(along), world, 2e-3f));
    }
}

TEST_F(CameraTest, NinetyDegreesHandComputedAndBehindCameraIsNegative) {
    Camera& camera = MakeCamera("Cam");
    camera.fieldOfView = 90;  // half-height = distance; half-width = distance × 540 / 960
    // At depth 10 the half-height is 10, so a height of 5 is half way up: 480 + 0.5 × 480 = 720.
    EXPECT_TRUE(VecNear(camera.WorldToScreen({0, 5, 10}), {270, 720, 10}, 1e-3f));
    // At depth 5 the half-width is 5 × 0.5625 = 2.8125, which puts this point on the right and
    // bottom edges.
    EXPECT_TRUE(VecNear(camera.WorldToScreen({2.8125f, -5, 5}), {540, 0, 5}, 1e-3f));
    EXPECT_TRUE(VecNear(camera.ScreenRay({540, 960}).direction, engine::Normalized({0.5625f, 1, 1})));

    // Behind the camera: z is the negative distance; the point is mirrored through the centre.
    Vec3 behind = camera.WorldToScreen({0, 5, -10});
    EXPECT_FLOAT_EQ(behind.z, -10);
    // Dividing by the negative depth flips the sign: 5 / -10 = -0.5, and 480 - 0.5 × 480 = 240.
    EXPECT_NEAR(behind.y, 240, 1e-3f);

    camera.GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +X
    EXPECT_NEAR(camera.WorldToScreen({-3, 0, 0}).z, -3, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreen({3, 0, 0}).z, 3, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndAllByDepthSorts) {
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    Camera& c = MakeCamera("C");
    a.depth = 5;
    b.depth = -1;
    c.depth = 5;
    // Depth plays no part in this choice, since B has the lowest and A still wins.
    EXPECT_EQ(Camera::Main(), &a);  // nothing tagged: the first one
    c.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &c);
    c.SetEnabled(false);
    // A disabled camera is passed over even while it carries the tag, so the choice falls back to
    // A.
    EXPECT_EQ(Camera::Main(), &a);
    c.SetEnabled(true);
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{&b, &a, &c}));  // equal depths keep their order
    b.Owner().SetActive(false);
    // Deactivating the owner hides the camera just as disabling the component would.
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{&a, &c}));
    engine::DestroyNow(c.Owner());
    EXPECT_EQ(Camera::Main(), &a);
}

}  // namespace
}  // namespace sniper::testing
