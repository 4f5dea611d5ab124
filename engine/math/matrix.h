#pragma once
// 4x4 matrices for placing objects and cameras. Column vectors (m * v) as in GLM. World and view
// spaces share the conventions of types.h: view space is the camera's own space, +X right,
// +Y up, +Z forward (into the screen). Clip space is GL's: x and y in [-1, 1] with +Y up, depth
// in [-1, 1] from the near to the far plane.

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/math/mathf.h"
#include "engine/math/types.h"

namespace engine {

/// Scale first, then rotation, then translation.
inline Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::scale(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

/// m applied to a point (translation included) of an affine matrix.
inline Vec3 TransformPoint(const Mat4& m, const Vec3& point) {
    return Vec3(m * Vec4(point, 1.0f));
}

/// m applied to a direction (translation ignored).
inline Vec3 TransformVector(const Mat4& m, const Vec3& vector) {
    return Vec3(m * Vec4(vector, 0.0f));
}

/// m applied to a point followed by the divide by w, for projection matrices; a point with w = 0
/// (on the camera's plane) is returned undivided.
inline Vec3 ProjectPoint(const Mat4& m, const Vec3& point) {
    Vec4 p = m * Vec4(point, 1.0f);
    return p.w != 0.0f ? Vec3(p) / p.w : Vec3(p);
}

/// Perspective projection from view space (looking along +Z) to clip space; points at `nearDistance`
/// get depth -1 and points at `farDistance` depth +1. fovYDegrees is the full vertical field of view,
/// aspect is width / height, the distances are positive.
inline Mat4 Perspective(float fovYDegrees, float aspect, float nearDistance, float farDistance) {
    return glm::perspectiveLH_NO(fovYDegrees * kDeg2Rad, aspect, nearDistance, farDistance);
}

/// World-to-view matrix of a camera at `eye` with `rotation`: the inverse of its unscaled TRS.
inline Mat4 LookAtView(const Vec3& eye, const Quat& rotation) {
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(Mat4(1.0f), -eye);
}

}  // namespace engine
