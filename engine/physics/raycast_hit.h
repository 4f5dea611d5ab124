#pragma once
// RaycastHit: where a ray or a swept sphere met a collider. The pointers stay valid while the
// objects live; keep a Ref to hold on to them across frames.

#include "engine/math/types.h"

namespace engine {

class Collider;
class RigidBody;

/// Whether queries see trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
    /// World position of the hit on the collider's surface.
    Vec3 point{0.0f};
    /// Unit surface normal at the hit, facing the ray's origin side.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Metres from the ray's origin to the point.
    float distance = 0;
    Collider* collider = nullptr;
    /// The collider's rigid body; null for a static collider.
    RigidBody* rigidBody = nullptr;
    /// Mesh colliders: the texture coordinate at the hit, from the mesh's uvs; (0, 0) otherwise.
    Vec2 textureCoord{0.0f};
    /// Mesh colliders: the index of the triangle hit; -1 otherwise.
    int triangleIndex = -1;
};

}  // namespace engine
