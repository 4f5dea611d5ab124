#pragma once
// Registers the physics components under the names content files use.

namespace engine {

class ComponentRegistry;

/// RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
