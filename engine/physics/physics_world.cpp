/*
 * Runs the simulation through the private Impl in a fixed order: each step brings colliders,
 * bodies and joints up to date, runs Bullet once and writes poses back. Messages collected
 * meanwhile wait in Impl until the after-step call delivers them. Construction takes in what the
 * running scene has already activated, and destruction unregisters whatever is left.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
    gDbvtMargin = kBroadphaseMargin;
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet looks up a pair's algorithm by its shape types in order, so capsule-box and
    // box-capsule are registered separately; the flag marks the one whose box comes first.
    boxCapsule.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    touching.reserve(256);
    known.reserve(256);
    nextKnown.reserve(256);
    ReadLayers();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    World* world = World::TryCurrent();
    if (!world) return;
    world->GetScene().ForEachObject(
        [this](SceneObject& object) {
            for (const auto& component : object.Components()) {
                auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                if (!behaviour || !behaviour->HasActivated()) continue;
                if (auto* body = dynamic_cast<RigidBody*>(behaviour)) Register(*body);
                if (auto* collider = dynamic_cast<Collider*>(behaviour)) Register(*collider);
            }
        },
        false);
}

// Joints leave before bodies, so their constraints are removed while both Bullet bodies still
// exist.
PhysicsWorld::~PhysicsWorld() {
    // Normally the scene has gone first; whatever is left forgets this world.
    while (!impl_->joints.empty())
        Unregister(*impl_->joints.back());
    while (!impl_->bodies.empty())
        Unregister(*impl_->bodies.back());
    while (!impl_->colliders.empty())
        Unregister(*impl_->colliders.back());
    impl_->retiredShapes.clear();
}

void PhysicsWorld::OnPhysicsStep(World&, float stepSeconds) {
    Impl& impl = *impl_;
    impl.ScanColliders();
    impl.Flush();
    impl.SyncStatics();
    impl.Flush();
    impl.SyncBodies(true, stepSeconds);
    // Needs the bodies Flush has built: a joint connects only when both are in the simulation.
    impl.UpdateJoints();
    impl.events.clear();
    impl.points.clear();
    impl.stepping = true;
    // With zero substeps Bullet advances by exactly stepSeconds. With its defaults, a 0.02 s step
    // would simulate 1/60 s and carry about 0.0033 s over.
    impl.world.stepSimulation(stepSeconds, 0);
    impl.stepping = false;
    impl.WriteBack();
}

void PhysicsWorld::OnAfterPhysicsStep(World&) {
    impl_->Deliver();
}

Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet only tells awake bodies.
    for (RigidBody* b : impl_->bodies)
        impl_->ApplySettings(*b);
}

void PhysicsWorld::SyncTransforms() {
    Impl& impl = *impl_;
    impl.ScanColliders();
    impl.Flush();
    impl.SyncStatics();
    impl.Flush();
    impl.SyncBodies(false, 0);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

}  // namespace engine
