/*
 * Decides in what form a registered collider enters the Bullet world: as a static object of its
 * own, as a separate part object that goes with a body, or as a solid inside the body's compound
 * shape. Registration and change marks mostly just queue work, and Flush does it in a fixed order:
 * bodies collect their colliders, colliders are placed, bodies are rebuilt. ScanColliders compares
 * colliders with what was last synced and queues those whose shape, parent or layer has changed.
 * Shapes that are replaced wait in retiredShapes until the rebuilds are done.
 */
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

// Copies the collision matrix only when its version has moved on. True tells Flush that pairs
// filtered under the old matrix must be looked at again.
bool PhysicsWorld::Impl::ReadLayers() {
    const PhysicsLayers& layers = PhysicsLayers::Current();
    if (layers.Version() == layersVersion) return false;
    layersVersion = layers.Version();
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
        collides[i] = layers.CollidesWith(i).bits;
    return true;
}

// Bullet filters a pair when it is first found, so overlapping objects would keep the old verdict.
// Refreshing a proxy drops its pairs and lets them be found anew.
void PhysicsWorld::Impl::RefreshAllProxies() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        world.refreshBroadphaseProxy(objects[i]);
}

// One body can span several layers: solids on layers 3 and 5 give 8 | 32 = 40. Without any solids
// the layer of the body's own object stands in.
uint32_t PhysicsWorld::Impl::BodyLayers(const RigidBody& body) {
    uint32_t bits = 0;
    for (const Collider* c : body.solids_)
        bits |= LayerMask::Of(c->Owner().Layer()).bits;
    return bits ? bits : LayerMask::Of(body.Owner().Layer()).bits;
}

// The nearest registered body wins, starting with the collider's own object. Bodies that are
// unregistered or in another world are passed over, and null means the collider stands alone as a
// static one.
RigidBody* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->world_ && body->world_ == collider.world_) return body;
        }
    }
    return nullptr;
}

// The flag keeps a collider from being queued twice; Place clears it.
void PhysicsWorld::Impl::QueuePlacing(Collider& c) {
    if (c.needsPlacing_) return;
    c.needsPlacing_ = true;
    pendingColliders.emplace_back(&c);
}

void PhysicsWorld::Impl::QueueRebuild(RigidBody& body) {
    // Done before the early return, so a body that is already queued stops being followed too.
    DropFollowed(body);
    if (body.needsBuild_) return;
    body.needsBuild_ = true;
    rebuildBodies.emplace_back(&body);
}

// Bullet's own group and mask are left open; the layer bits travel in user index 3 instead.
void PhysicsWorld::Impl::AddObject(btCollisionObject& object) {
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Keeps the present shape only while it is not dirty and both scale and convexity match: going
// from scale (1, 1, 1) to (2, 1, 1) makes a new one. False means CreateShape gave nothing, and the
// next call tries again because shape_ is still null.
bool PhysicsWorld::Impl::EnsureShape(Collider& c, bool convexRequired) {
    Vec3 scale = AbsScale(c.GetTransform());
    if (c.shape_ && !c.shapeDirty_ && c.builtScale_ == scale && c.shapeConvex_ == convexRequired) return true;
    // Retired, not destroyed, since a body's compound may still point at it.
    if (c.shape_) retiredShapes.push_back(std::move(c.shape_));
    c.ApplyScale(scale);
    c.shape_ = c.CreateShape(convexRequired);
    c.builtScale_ = scale;
    c.shapeConvex_ = convexRequired;
    c.shapeDirty_ = false;
    return c.shape_ != nullptr;
}

std::unique_ptr<btCollisionObject> PhysicsWorld::Impl::MakeObject(Collider& c, ObjectKind kind,
                                                                  const RigidBody* body) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    int flags =
        kind == kStaticObject ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Triggers still report overlaps but push nothing.
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&c);
    // The kind must be right for code that reads it back: WakeAround, for one, wakes nothing but
    // kBodyObject.
    object->setUserIndex(kind);
    object->setUserIndex2(body ? static_cast<int>(body->id_) : 0);
    object->setUserIndex3(static_cast<int>(LayerMask::Of(c.Owner().Layer()).bits));
    return object;
}

// Works out the collider's body and role, then either refreshes the pose in place or takes the
// collider out and puts it in again. A collider whose shape cannot be made ends up unplaced.
void PhysicsWorld::Impl::Place(Collider& c) {
    c.needsPlacing_ = false;
    scannedOutdated = true;
    if (!c.world_) return;
    RigidBody* body = FindBody(c);
    if (body && body->needsCollect_) return;  // the body collects it when it is built
    // Parts keep an object of their own: triggers, and concave shapes on a kinematic body.
    // Everything else under a body becomes a solid, so a non-convex mesh on a dynamic body is
    // asked for in convex form below.
    bool part = body && (c.isTrigger_ || (c.IsConcave() && body->isKinematic_));
    if (c.placed_ && c.body_ == body && body && !c.shapeDirty_ && part == (c.object_ != nullptr)) {
        // Same body, same role: only the pose against the body may have changed.
        c.syncedParent_ = c.Owner().Parent();
        Pose relative = RelativePose(c, *body);
        c.relPosition_ = relative.position;
        c.relRotation_ = relative.rotation;
        // A solid's pose is baked into the compound, so the body must be built again; a part only
        // needs the new relative pose.
        if (!part) QueueRebuild(*body);
        return;
    }
    Unplace(c);
    c.syncedParent_ = c.Owner().Parent();
    c.syncedLayer_ = c.Owner().Layer();
    if (body) {
        if (!EnsureShape(c, !part && !body->isKinematic_)) return;
        c.body_ = body;
        c.placed_ = true;
        Pose relative = RelativePose(c, *body);
        c.relPosition_ = relative.position;
        c.relRotation_ = relative.rotation;
        if (part) {
            c.object_ = MakeObject(c, kPartObject, body);
            // A body not built yet has no simulated pose, so its transform supplies one.
            Pose objectPose = body->built_ ? SimulatedObjectPose(*body) : ObjectPose(body->GetTransform());
            c.object_->setWorldTransform(ToBtPose(Compose(objectPose, relative)));
            AddObject(*c.object_);
            body->parts_.push_back(&c);
        } else {
            // Removing an earlier solid shifts this position, which is why PhysicsPose ignores it
            // while a rebuild is waiting.
            c.childIndex_ = static_cast<int>(body->solids_.size());
            body->solids_.push_back(&c);
            QueueRebuild(*body);
        }
    } else {
        if (!EnsureShape(c, false)) return;
        c.placed_ = true;
        c.object_ = MakeObject(c, kStaticObject, nullptr);
        const Transform& transform = c.GetTransform();
        c.object_->setWorldTransform(ToBt(transform.TransformPoint(c.ShapeOffset()), transform.Rotation()));
        c.syncedMatrix_ = transform.LocalToWorld();
        AddObject(*c.object_);
        c.object_->setActivationState(ISLAND_SLEEPING);
        // Sleeping bodies would not notice an obstacle that appears in or beside them.
        WakeAround(*c.object_);
    }
}

// Undoes Place for either role. A static or part object leaves the world at once and its shape is
// kept for reuse; a solid disappears from the simulation only when its body is rebuilt.
void PhysicsWorld::Impl::Unplace(Collider& c) {
    if (!c.placed_) return;
    scannedOutdated = true;
    RigidBody* body = c.body_;
    if (c.object_) {
        // Must come before the removal, while the object still has its broadphase box, so that
        // bodies resting on it wake and can fall.
        WakeAround(*c.object_);
        world.removeCollisionObject(c.object_.get());
        c.object_.reset();
        if (body) std::erase(body->parts_, &c);
    } else if (body) {
        std::erase(body->solids_, &c);
        // The body's shape still points at this shape until the body is rebuilt.
        if (c.shape_) retiredShapes.push_back(std::move(c.shape_));
        c.shapeDirty_ = true;
        QueueRebuild(*body);
    }
    c.placed_ = false;
    c.body_ = nullptr;
    c.childIndex_ = -1;
}

void PhysicsWorld::Impl::CollectColliders(RigidBody& body) {
    // Cleared before the colliders are placed, because Place leaves a collider alone while its
    // body still has to collect.
    body.needsCollect_ = false;
    auto visit = [&](auto& self, SceneObject& object) -> void {
        for (const auto& component : object.Components()) {
            auto* other = dynamic_cast<RigidBody*>(component.get());
            // Checked for all components before any collider is queued, so an object carrying
            // another registered body is skipped whole, children included.
            if (other && other != &body && other->world_) return;  // that body carries its subtree
        }
        for (const auto& component : object.Components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->world_) QueuePlacing(*c);
        }
        for (const auto& child : object.Children())
            self(self, *child);
    };
    visit(visit, body.Owner());
    // Queued even when no collider was found, so that a body without any is built as well.
    QueueRebuild(body);
}

// The three queues are walked by index because a stage may append to a queue, which would
// invalidate iterators. Null references are entries whose object has gone since it was queued.
void PhysicsWorld::Impl::Flush() {
    if (ReadLayers()) {
        for (Collider* c : colliders) {
            if (c->object_)
                c->object_->setUserIndex3(static_cast<int>(LayerMask::Of(c->Owner().Layer()).bits));
        }
        RefreshAllProxies();
    }
    // A body's collection may queue colliders; placing colliders may queue body rebuilds.
    for (size_t i = 0; i < pendingBodies.size(); ++i) {
        RigidBody* body = pendingBodies[i].Get();
        if (body && body->world_ && body->needsCollect_) CollectColliders(*body);
    }
    pendingBodies.clear();
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
        Collider* c = pendingColliders[i].Get();
        // The flag also disarms repeated entries: Replace on a waiting collider leaves it in the
        // queue twice, the first entry places it and the second finds the flag cleared.
        if (c && c->needsPlacing_) Place(*c);
    }
    pendingColliders.clear();
    for (size_t i = 0; i < rebuildBodies.size(); ++i) {
        RigidBody* body = rebuildBodies[i].Get();
        if (body && body->world_ && body->needsBuild_) Build(*body);
    }
    rebuildBodies.clear();
    // Has to be last: until the loop above has run, old compounds may still use these shapes.
    retiredShapes.clear();
}

// Rebuilds both lists only after something has marked them outdated, which saves sorting every
// collider on each scan.
void PhysicsWorld::Impl::RefreshScanned() {
    if (!scannedOutdated) return;
    scanned.clear();
    statics.clear();
    for (Collider* c : colliders) {
        if (!c->followed_) scanned.push_back(c);
        if (c->object_ && !c->body_) statics.push_back(c);
    }
    scannedOutdated = false;
}

void PhysicsWorld::Impl::ScanColliders() {
    RefreshScanned();
    for (size_t i = 0; i < scanned.size(); ++i)
        ScanCollider(*scanned[i]);
    // A followed body's solids are checked through its table, which reads far less, and their
    // poses are taken in the same pass (nothing moves them before the step). When the check finds
    // a change, they are checked one by one and the table is made again.
    for (RigidBody* b : bodies) {
        if (!b->followed_) continue;
        if (FollowedUnchanged(*b)) {
            RecordFollowed(*b);
            continue;
        }
        for (Collider* c : b->solids_)
            ScanCollider(*c);
        QueueRebuild(*b);
    }
}

void PhysicsWorld::Impl::ScanCollider(Collider& c) {
    const SceneObject& owner = c.Owner();
    if (c.ShapeOutdated()) c.world_->MarkShapeDirty(c);
    if (owner.Parent() != c.syncedParent_) {
        c.syncedParent_ = owner.Parent();
        QueuePlacing(c);
    } else if (c.body_ && &c.body_->Owner() != &owner && !owner.IsDescendantOf(c.body_->Owner())) {
        QueuePlacing(c);
    }
    int layer = owner.Layer();
    if (layer == c.syncedLayer_) return;
    c.syncedLayer_ = layer;
    if (c.object_) {
        c.object_->setUserIndex3(static_cast<int>(LayerMask::Of(layer).bits));
        world.refreshBroadphaseProxy(c.object_.get());
    } else if (c.body_) {
        // A solid has no object to carry its layer; the body holds the union from BodyLayers, so
        // the body is rebuilt.
        QueueRebuild(*c.body_);
    }
}

// Wakes sleeping bodies whose boxes overlap the object's box. This is a box test, so a near
// neighbour may be woken without touching.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kBodyObject && o->getActivationState() == ISLAND_SLEEPING)
                o->activate(true);
            return true;
        }
    } waker;
    btVector3 min;
    btVector3 max;
    // An object outside the world has no proxy yet, so its box is computed from shape and pose.
    if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        min = proxy->m_aabbMin;
        max = proxy->m_aabbMax;
    } else {
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    }
    broadphase.aabbTest(min, max, waker);
}

// ---- PhysicsWorld: registration --------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = impl_->nextId++;
    c.index_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
    impl_->scannedOutdated = true;
    c.syncedParent_ = c.Owner().Parent();
    c.syncedLayer_ = c.Owner().Layer();
    // A flag left set from earlier would make QueuePlacing return without queuing.
    c.needsPlacing_ = false;
    impl_->QueuePlacing(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    impl_->Unplace(c);
    impl_->scannedOutdated = true;
    Impl::SwapRemove(impl_->colliders, c);
    c.world_ = nullptr;
    c.id_ = 0;
    c.needsPlacing_ = false;
}

// The collider returns with a new id and is placed from scratch at the next flush.
void PhysicsWorld::Replace(Collider& c) {
    if (c.world_ != this) return;
    Unregister(c);
    Register(c);
}

void PhysicsWorld::MarkShapeDirty(Collider& c) {
    if (c.world_ != this) return;
    c.shapeDirty_ = true;
    // A solid's shape is part of its body, so the body is queued. Others go through Place, where
    // the dirty flag rules out the pose-only shortcut.
    if (c.body_ && !c.object_) {
        impl_->QueueRebuild(*c.body_);
    } else {
        impl_->QueuePlacing(c);
    }
}

// Gives the simulated pose, or false when there is none to trust: the collider is unplaced, or it
// is a solid whose body is unbuilt or waiting for a rebuild.
bool PhysicsWorld::PhysicsPose(const Collider& c, Vec3& position, Quat& rotation) const {
    if (!c.placed_) return false;
    btTransform pose;
    if (c.object_) {
        pose = c.object_->getWorldTransform();
    } else if (c.body_ && c.body_->built_ && !c.body_->needsBuild_) {
        Impl::Settle(*c.body_);
        pose = Impl::SolidPose(*c.body_, c.body_->body_->getWorldTransform(), c.childIndex_);
    } else {
        return false;
    }
    position = FromBt(pose.getOrigin());
    rotation = glm::normalize(FromBt(pose.getRotation()));
    return true;
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.id_ = impl_->nextId++;
    b.index_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&b);
    b.built_ = false;
    b.needsBuild_ = false;
    // Makes Place hold back colliders below this body until it has collected them.
    b.needsCollect_ = true;
    impl_->pendingBodies.emplace_back(&b);
}

void PhysicsWorld::Unregister(RigidBody& b) {
    if (b.world_ != this) return;
    Impl& impl = *impl_;
    // Constraints refer to the Bullet body, so they go before it does.
    impl.DropJoints(b);
    impl.DropFollowed(b);
    if (b.body_ && b.body_->getBroadphaseHandle()) impl.world.removeRigidBody(b.body_.get());
    std::vector<Collider*> attached = b.solids_;
    attached.insert(attached.end(), b.parts_.begin(), b.parts_.end());
    // Detached by hand, since Unplace would queue a rebuild of the very body that is leaving.
    // Those still registered are queued again and join a body further up or turn static.
    for (Collider* c : attached) {
        if (c->object_) {
            impl.world.removeCollisionObject(c->object_.get());
            c->object_.reset();
        }
        c->placed_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        if (c->world_) impl.QueuePlacing(*c);
    }
    b.solids_.clear();
    b.parts_.clear();
    if (b.body_) {
        // Read back before the Bullet body is freed, so the component keeps its last motion.
        b.velocity_ = FromBt(b.body_->getLinearVelocity());
        b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    }
    b.body_.reset();
    b.compound_.reset();
    Impl::SwapRemove(impl.bodies, b);
    b.world_ = nullptr;
    b.id_ = 0;
    b.built_ = false;
    b.needsBuild_ = false;
    b.needsCollect_ = false;
    b.moveTarget_.reset();
    b.turnTarget_.reset();
}

void PhysicsWorld::MarkBodyRebuild(RigidBody& b) {
    if (b.world_ != this) return;
    // Solids and parts swap roles when the body turns kinematic or dynamic.
    for (Collider* c : b.parts_)
        impl_->QueuePlacing(*c);
    for (Collider* c : b.solids_) {
        // A concave mesh is a solid hull on a dynamic body but a part on a kinematic one. Other
        // solids keep their role, so the rebuild is enough for them.
        if (c->IsConcave()) impl_->QueuePlacing(*c);
    }
    impl_->QueueRebuild(b);
}

void PhysicsWorld::Flush() {
    // During a step nothing may be added or removed under Bullet; the queues simply wait for a
    // later flush.
    if (!impl_->stepping) impl_->Flush();
}

}  // namespace engine
