/*
 * Builds the Bullet shape for a box and answers ray, closest-point and bounds queries in a frame
 * centred on the box. All of these read the half extents that ApplyScale derives from size and
 * scale, so the scale must be applied before them.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/fields.h"
#include "engine/physics/bullet_convert.h"

namespace engine {

namespace {
// Bullet keeps a rounding margin inside the box; thin boxes need a thinner one to keep their size.
constexpr float kBoxMargin = 0.04f;
constexpr float kParallel = 1e-9f;
}  // namespace

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields("center", center_);
    fields("size", size_);
}

void BoxCollider::ApplyScale(Vec3 scale) const {
    // A negative edge length counts as its positive: size (2, -4, 1) at scale (1, 1, 3) gives (1,
    // 2, 1.5).
    halfExtents_ = glm::abs(size_) * scale * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(bool) const {
    auto box = std::make_unique<btBoxShape>(ToBt(halfExtents_));
    float thinnest = std::min({halfExtents_.x, halfExtents_.y, halfExtents_.z});
    // setMargin keeps the outer size and shrinks the core. A thinnest half extent of 0.1 gets a
    // margin of 0.025; from 0.16 up it is the full 0.04.
    box->setMargin(std::min(kBoxMargin, std::max(thinnest * 0.25f, 0.0f)));
    return box;
}

bool BoxCollider::RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const {
    const Vec3& h = halfExtents_;
    // A ray starting inside or on the surface reports no hit.
    if (std::abs(origin.x) <= h.x && std::abs(origin.y) <= h.y && std::abs(origin.z) <= h.z) return false;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < kParallel) {
            if (origin[axis] < -h[axis] || origin[axis] > h[axis]) return false;
            continue;
        }
        float inverse = 1.0f / direction[axis];
        float t1 = (-h[axis] - origin[axis]) * inverse;
        float t2 = (h[axis] - origin[axis]) * inverse;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box once it has entered all slabs, so the latest entry is the hit.
        // From (-3, 0, 0) along +X with half extents of 1, enter is 2, leave is 4 and the normal
        // is -X.
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = Vec3{0.0f};
    hit.normal[enterAxis] = direction[enterAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

Vec3 BoxCollider::ClosestPointLocal(Vec3 point) const {
    return glm::clamp(point, -halfExtents_, halfExtents_);
}

Bounds BoxCollider::LocalBounds() const {
    return {Vec3{0.0f}, halfExtents_};
}

}  // namespace engine
