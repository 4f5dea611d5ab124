/*
 * Keeps boxes as a center and half-size but does its tests on corners, which Min() and Max()
 * derive on each call. Both Encapsulate overloads take the outer corners and rebuild the box
 * through FromMinMax, which accepts swapped corners. Growing starts from the current box, so a
 * default one keeps the origin inside.
 */
#include "engine/math/bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
    Vec3 lo = glm::min(min, max);
    Vec3 hi = glm::max(min, max);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Bounds::Encapsulate(const Vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vec3& point) const {
    Vec3 lo = Min(), hi = Max();
    return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min(), other.Max())) &&
           glm::all(glm::greaterThanEqual(Max(), other.Min()));
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slab test: the ray is inside the box between the largest entry and the smallest exit.
    Vec3 lo = Min(), hi = Max();
    // Starting at 0 rejects boxes behind the origin: with a slab from -4 to -2, origin 0 and
    // direction 1, exit becomes -2, below enter.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        float d = ray.direction[i];
        // A parallel ray never crosses this slab's faces, and dividing would give NaN for an
        // origin on a face.
        if (d == 0.0f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o) / d;
        float t1 = (hi[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        exit = std::fmin(exit, t1);
        if (enter > exit) return false;
    }
    if (distance) *distance = enter;
    return true;
}

Vec3 Bounds::ClosestPoint(const Vec3& point) const {
    return glm::clamp(point, Min(), Max());
}

}  // namespace engine
