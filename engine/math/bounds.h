#pragma once
// Axis-aligned box in world units. Faces count as inside for Contains and Intersects.

#include "engine/math/ray.h"
#include "engine/math/types.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    /// Half the size on each axis (non-negative).
    Vec3 extents{0.0f};

    static Bounds FromMinMax(const Vec3& min, const Vec3& max);

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }

    /// Grows the box to contain point.
    void Encapsulate(const Vec3& point);
    /// Grows the box to contain other.
    void Encapsulate(const Bounds& other);
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
    /// True when the ray meets the box at or ahead of its origin; `distance` (optional) gets the
    /// distance along the ray to the entry point, 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    /// The point of the box nearest to point (point itself when inside).
    Vec3 ClosestPoint(const Vec3& point) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
