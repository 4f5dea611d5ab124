/*
 * Works out a capsule's scaled radius and half segment, then answers shape, ray, nearest-point and
 * bounds requests in a frame centred on the capsule's middle. ApplyScale writes scaledRadius_ and
 * halfSegment_ and the requests only read them, so it has to run first. The setters change the
 * unscaled values and call ShapeChanged; the scaled ones stay as they were until the next
 * ApplyScale.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/fields.h"

namespace engine {

namespace {

// First entry of the ray into the ball of radius r at `centre`; origin known to be outside.
bool RayBall(Vec3 origin, Vec3 direction, Vec3 centre, float r, float& t) {
    Vec3 m = origin - centre;
    float b = glm::dot(m, direction);
    float c = glm::dot(m, m) - r * r;
    if (c > 0 && b > 0) return false;
    // With a unit direction the quadratic has leading term 1, and its smaller root is the entry.
    // From 5 in front of the centre with r = 1: b = -5, c = 24, discriminant 1, t = 4.
    float discriminant = b * b - c;
    if (discriminant < 0) return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0;
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    // The base passes on only isTrigger, so the centre is listed here.
    fields("center", center_);
    fields("radius", radius_);
    fields("height", height_);
    fields("direction", direction_);
}

void CapsuleCollider::ApplyScale(Vec3 scale) const {
    int axis = Axis();
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The larger of the two cross scales wins, since the section stays round. Radius 0.5 and
    // height 2 along Y at scale (2, 1, 1) give radius 1 and a half segment of max(0, 1 - 1) = 0, a
    // plain ball.
    scaledRadius_ = std::abs(radius_) * across;
    halfSegment_ = std::max(0.0f, std::abs(height_) * scale[axis] * 0.5f - scaledRadius_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(bool) const {
    // Bullet's capsule height is the distance between the ball centres, not the whole length.
    switch (Axis()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(scaledRadius_, 2 * halfSegment_);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(scaledRadius_, 2 * halfSegment_);
        default:
            return std::make_unique<btCapsuleShape>(scaledRadius_, 2 * halfSegment_);
    }
}

bool CapsuleCollider::RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const {
    int axis = Axis();
    float r = scaledRadius_;
    float hs = halfSegment_;
    Vec3 nearest{0.0f};
    nearest[axis] = std::clamp(origin[axis], -hs, hs);
    if (glm::dot(origin - nearest, origin - nearest) < r * r) return false;  // starts inside

    // A capsule is the union of a cylinder and two balls, so its first hit is the first of theirs.
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestNormal{0.0f};
    Vec3 o = origin;
    Vec3 d = direction;
    // Without the axis component this is a ray against a circle. d is no longer a unit vector,
    // hence the division by a, but t still measures distance along the full ray. When a is near
    // zero the ray runs along the axis and can only enter through a ball.
    o[axis] = 0;
    d[axis] = 0;
    float a = glm::dot(d, d);
    if (a > 1e-12f) {
        float b = glm::dot(o, d);
        float c = glm::dot(o, o) - r * r;
        float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            float t = (-b - std::sqrt(discriminant)) / a;
            float along = origin[axis] + direction[axis] * t;
            // Beyond the segment the infinite cylinder is not part of the capsule; the balls cover
            // those ends.
            if (t >= 0 && along >= -hs && along <= hs) {
                best = t;
                bestNormal = (o + d * t) / (r > 0 ? r : 1.0f);
            }
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        Vec3 centre{0.0f};
        centre[axis] = side * hs;
        float t;
        if (RayBall(origin, direction, centre, r, t) && t < best) {
            best = t;
            bestNormal = r > 0 ? (origin + direction * t - centre) / r : -direction;
        }
    }
    if (!(best <= maxDistance)) return false;
    hit.distance = best;
    hit.normal = bestNormal;
    return true;
}

Vec3 CapsuleCollider::ClosestPointLocal(Vec3 point) const {
    int axis = Axis();
    Vec3 nearest{0.0f};
    nearest[axis] = std::clamp(point[axis], -halfSegment_, halfSegment_);
    Vec3 offset = point - nearest;
    float length = glm::length(offset);
    // Returning here also keeps the division below away from a zero length.
    if (length <= scaledRadius_) return point;
    return nearest + offset * (scaledRadius_ / length);
}

Bounds CapsuleCollider::LocalBounds() const {
    Vec3 extents{scaledRadius_};
    extents[Axis()] += halfSegment_;
    return {Vec3{0.0f}, extents};
}

}  // namespace engine
