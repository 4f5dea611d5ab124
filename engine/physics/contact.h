#pragma once
// Contact: what a behaviour learns when one of its object's colliders starts touching another
// solid collider (Behaviour::OnCollision). Seen from the receiving side: `thisCollider` is ours,
// `collider` the other one. The pointers and the points are valid during the message only.

#include <span>

#include "engine/math/types.h"

namespace engine {

class Collider;
class RigidBody;

struct ContactPoint {
    /// World position, halfway between the two surfaces.
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Distance between the surfaces in metres; negative while they overlap.
    float separation = 0;
};

struct Contact {
    /// The receiving object's collider that was touched.
    Collider* thisCollider = nullptr;
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body; null for a static collider.
    RigidBody* rigidBody = nullptr;
    /// Velocity of the other body relative to this one (other minus this) when they met, m/s.
    Vec3 relativeVelocity{0.0f};
    /// The touching points, at least one.
    std::span<const ContactPoint> points;
};

}  // namespace engine
