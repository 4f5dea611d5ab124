#pragma once
// A half-line from an origin along a direction.

#include "engine/math/types.h"
#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    /// Unit length when made with Make (zero for a zero direction).
    Vec3 direction{0.0f, 0.0f, 1.0f};

    static Ray Make(const Vec3& origin, const Vec3& direction) { return {origin, Normalized(direction)}; }
    /// origin + direction × distance.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
