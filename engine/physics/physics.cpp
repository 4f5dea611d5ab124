/*
 * Static front for physics: queries, gravity and syncs look up the current world's PhysicsWorld
 * through Module() and forward to it, with nothing cached between calls, so a change of world
 * takes effect at the next call. Without a module, queries give an empty result, and gravity
 * changes and syncs do nothing. The layer functions skip the module and go straight to the
 * PhysicsLayers table.
 */
#include "engine/physics/physics.h"

#include "engine/loop/world.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Null in two cases, no current world and a world without the module, so callers check just the
// one pointer.
PhysicsWorld* Physics::Module() {
    World* world = World::TryCurrent();
    return world ? world->FindModule<PhysicsWorld>() : nullptr;
}

std::optional<RaycastHit> Physics::CastRay(const Ray& ray, float maxDistance, LayerMask mask,
                                           TriggerQuery triggers) {
    PhysicsWorld* physics = Module();
    return physics ? physics->CastRay(ray, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::CastRayAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    CastRayAll(ray, hits, maxDistance, mask, triggers);
    return hits;
}

int Physics::CastRayAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                        TriggerQuery triggers) {
    // Cleared before the module is looked up, so hits of an earlier call do not survive even when
    // there is no physics and the count is 0.
    hits.clear();
    PhysicsWorld* physics = Module();
    return physics ? physics->CastRayAll(ray, maxDistance, mask, triggers, hits) : 0;
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask,
                                              TriggerQuery triggers) {
    PhysicsWorld* physics = Module();
    return physics ? physics->SphereCast(ray, radius, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask mask,
                                              TriggerQuery triggers) {
    std::vector<Collider*> colliders;
    if (PhysicsWorld* physics = Module()) physics->OverlapSphere(centre, radius, mask, triggers, colliders);
    return colliders;
}

// With no module this reports the default even after SetGravity(), which then had nowhere to store
// its value.
Vec3 Physics::Gravity() {
    PhysicsWorld* physics = Module();
    return physics ? physics->Gravity() : Vec3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vec3 gravity) {
    if (PhysicsWorld* physics = Module()) physics->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = Module()) physics->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsLayers::Current().IgnoreCollision(a, b, ignore);
}

bool Physics::IsLayerCollisionIgnored(int a, int b) {
    return PhysicsLayers::Current().IsCollisionIgnored(a, b);
}

void Physics::SetLayerName(int layer, std::string name) {
    PhysicsLayers::Current().SetName(layer, std::move(name));
}

const std::string& Physics::LayerName(int layer) {
    return PhysicsLayers::Current().Name(layer);
}

int Physics::LayerFromName(std::string_view name) {
    return PhysicsLayers::Current().FromName(name);
}

}  // namespace engine
