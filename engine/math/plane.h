#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance = 0.

#include <cmath>

#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/math/vector.h"

namespace engine {

struct Plane {
    /// Unit normal; the side it points to is the positive side.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Signed distance of the origin from the plane, measured along -normal.
    float distance = 0.0f;

    /// Plane through `point` facing `normal` (normalised here).
    static Plane FromNormalAndPoint(const Vec3& normal, const Vec3& point) {
        Vec3 n = Normalized(normal);
        return {n, -Dot(n, point)};
    }

    /// Signed distance of point from the plane, positive on the normal's side.
    float GetDistanceToPoint(const Vec3& point) const { return Dot(normal, point) + distance; }
    /// True when point lies on the normal's side.
    bool GetSide(const Vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vec3 ClosestPointOnPlane(const Vec3& point) const { return point - normal * GetDistanceToPoint(point); }

    /// True when the ray meets the plane ahead of its origin. `enter` is the distance along the
    /// ray to the meeting point: negative when the plane lies behind, 0 when the ray is parallel.
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Dot(ray.direction, normal);
        if (std::fabs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
