#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using test::VecNear;

TEST(Matrix, TrsScalesThenRotatesThenMoves) {
    const Mat4 m = TRS({1, 2, 3}, Euler(0, 90, 0), {2, 1, 1});
    // +Z scaled by 1, turned to +X by the yaw, then moved.
    EXPECT_TRUE(VecNear(TransformPoint(m, axis::Forward), Vec3(2, 2, 3)));
    // +X scaled by 2, turned to -Z.
    EXPECT_TRUE(VecNear(TransformPoint(m, axis::Right), Vec3(1, 2, 1)));
    EXPECT_TRUE(VecNear(TransformVector(m, axis::Right), Vec3(0, 0, -2)));
}

TEST(Matrix, ViewIsTheInverseOfTheCameraPose) {
    const Vec3 eye(3, 4, -5);
    const Quat rotation = Euler(20, -35, 10);
    const Mat4 view = LookAtView(eye, rotation);
    // A point 5 units along the camera's forward sits on the view +Z axis.
    EXPECT_TRUE(VecNear(TransformPoint(view, eye + rotation * axis::Forward * 5.0f), Vec3(0, 0, 5), 1e-4f));
    EXPECT_TRUE(VecNear(TransformPoint(view, eye + rotation * axis::Up), axis::Up, 1e-5f));
    const Mat4 roundTrip = view * TRS(eye, rotation, Vec3(1));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(roundTrip[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
}

TEST(Matrix, PerspectiveMapsTheFrustumToGlClipSpace) {
    const float fov = 60, aspect = 2, nearDistance = 0.5f, farDistance = 100;
    const Mat4 projection = Perspective(fov, aspect, nearDistance, farDistance);
    const float halfHeight = std::tan(fov * 0.5f * kDeg2Rad);
    EXPECT_NEAR(ProjectPoint(projection, {0, 0, nearDistance}).z, -1, 1e-5f);
    EXPECT_NEAR(ProjectPoint(projection, {0, 0, farDistance}).z, 1, 1e-4f);
    float middle = ProjectPoint(projection, {0, 0, 10}).z;
    EXPECT_GT(middle, -1);
    EXPECT_LT(middle, 1);
    // The top edge and the right edge of the view at depth 10.
    EXPECT_TRUE(VecNear(Vec3(Vec2(ProjectPoint(projection, {0, halfHeight * 10, 10})), 0), Vec3(0, 1, 0)));
    EXPECT_TRUE(
        VecNear(Vec3(Vec2(ProjectPoint(projection, {halfHeight * aspect * 10, 0, 10})), 0), Vec3(1, 0, 0)));
    // Behind the camera the clip w is negative, so it is culled.
    EXPECT_LT((projection * Vec4(0, 0, -1, 1)).w, 0);
}

TEST(Matrix, CameraLookingRightSeesPointsAheadInTheCentre) {
    const Mat4 viewProjection = Perspective(60, 1, 0.1f, 100) * LookAtView({0, 1, 0}, Euler(0, 90, 0));
    Vec3 ahead = ProjectPoint(viewProjection, {10, 1, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    // Towards -Z is the camera's right after a yaw of 90.
    EXPECT_GT(ProjectPoint(viewProjection, {10, 1, -1}).x, 0);
    EXPECT_GT(ProjectPoint(viewProjection, {10, 2, 0}).y, 0);
}

}  // namespace
}  // namespace engine
