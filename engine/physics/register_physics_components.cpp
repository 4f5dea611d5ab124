/*
 * Binds the physics component types to the names they are registered under, and gives the data
 * layer its function for looking up layer names.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/data/component_registry.h"
#include "engine/data/layer_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joint_kinds.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<RigidBody>("RigidBody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<PhysicsSettings>("PhysicsSettings");
    registry.Add<ConeTwistJoint>("ConeTwistJoint");
    registry.Add<HingeJoint>("HingeJoint");
    // Only the function's address is handed over; no layers are read here. It is static, so the
    // lookup needs no PhysicsSettings object.
    SetLayerNameLookup(&PhysicsSettings::ContentLayers);
}

}  // namespace engine
