/*
 * Answers ray, closest-point and bounds queries for a ball centred on its local origin, and builds
 * the matching Bullet shape. ApplyScale has to run first, as the others use the scaled radius it
 * caches.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("center", center_);
    fields("radius", radius_);
}

void SphereCollider::ApplyScale(Vec3 scale) const {
    // A radius of 0.5 under scale (1, 3, 2) becomes 1.5.
    scaledRadius_ = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(bool) const {
    return std::make_unique<btSphereShape>(scaledRadius_);
}

// Solves the ray-sphere quadratic for a unit direction and takes the nearer root. Radius 1, origin
// (0, 0, -5) and direction +Z give c = 24, b = -5, discriminant 1 and a hit at distance 4.
bool SphereCollider::RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const {
    float r = scaledRadius_;
    float c = glm::dot(origin, origin) - r * r;
    if (c <= 0) return false;  // starts inside
    float b = glm::dot(origin, direction);
    if (b >= 0) return false;  // pointing away
    float discriminant = b * b - c;
    if (discriminant < 0) return false;
    float t = -b - std::sqrt(discriminant);
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    Vec3 point = origin + direction * t;
    hit.normal = r > 0 ? point / r : -direction;
    return true;
}

Vec3 SphereCollider::ClosestPointLocal(Vec3 point) const {
    float length = glm::length(point);
    if (length <= scaledRadius_) return point;
    // The length is above the radius here, hence above zero, so the division is sound.
    return point * (scaledRadius_ / length);
}

Bounds SphereCollider::LocalBounds() const {
    return {Vec3{0.0f}, Vec3{scaledRadius_}};
}

}  // namespace engine
