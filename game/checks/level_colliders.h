#pragma once
// Which colliders of a level template would take part in physics once the level is played: a
// template is never in a scene, so its objects' active flags are read up the tree here.

#include <vector>

namespace engine {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace sniper::checks {

/// The object and every ancestor are switched on.
bool ActiveInLevel(const engine::SceneObject& object);

/// The active, enabled colliders on `object` and below it.
std::vector<const engine::Collider*> CollidersBelow(const engine::SceneObject& object);

/// The body the collider moves with: the nearest enabled rigid body on its object or an ancestor;
/// null for a collider that stands still.
const engine::RigidBody* BodyOf(const engine::Collider& collider);

/// The rifle's aim ray meets the collider: it is solid and not on the "Ignore Raycast" layer.
bool AimMeets(const engine::Collider& collider);

}  // namespace sniper::checks
