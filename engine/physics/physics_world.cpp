#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/capsule_box_collision.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// What a Bullet object stands for (its user index); the user pointer is the Collider or RigidBody.
enum ObjectKind : int {
    kStaticObject = 1,  // a static collider
    kBodyObject = 2,    // a rigid body with its solid colliders
    kPartObject = 3,    // a trigger or concave collider following a body
};

// Points further apart than this do not count as touching: Bullet keeps points of a pair for a
// while after the shapes separate.
constexpr float kTouchSlop = 0.005f;
// Bullet wants a finite ray.
constexpr float kRayLengthCap = 1e5f;
// Broadphase boxes are this much bigger than their shapes, so slow movers re-pair less often.
constexpr float kBroadphaseMargin = 0.2f;
constexpr float kMinMass = 1e-4f;
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

Pose Compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

Pose Invert(const Pose& p) {
    Quat inverse = glm::conjugate(p.rotation);
    return {inverse * -p.position, inverse};
}

Pose ObjectPose(const Transform& transform) {
    return {transform.Position(), transform.Rotation()};
}
btTransform ToBtPose(const Pose& pose) {
    return ToBt(pose.position, pose.rotation);
}
Pose FromBtPose(const btTransform& t) {
    return {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
}

Vec3 AbsScale(const Transform& transform) {
    return glm::abs(transform.LossyScale());
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        ++depth;
    return depth;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
    // Bullet calls this once per step, after finding the contacts and before solving them: the
    // moment to read the touching pairs (with the velocities they met at) and to drop points
    // between compound children whose layers do not collide.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, Impl& impl)
            : btCollisionDispatcher(configuration), impl_(impl) {}
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                       btDispatcher* dispatcher) override {
            btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
            impl_.CollectContacts();
        }

    private:
        Impl& impl_;
    };

    struct PairFilter final : btOverlapFilterCallback {
        explicit PairFilter(const Impl& impl) : impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
            if (a->getUserIndex() == kStaticObject && b->getUserIndex() == kStaticObject) return false;
            int bodyA = a->getUserIndex2();
            if (bodyA != 0 && bodyA == b->getUserIndex2()) return false;  // parts of one body
            return impl.LayersCollide(static_cast<uint32_t>(a->getUserIndex3()),
                                      static_cast<uint32_t>(b->getUserIndex3()));
        }
        const Impl& impl;
    };

    struct KnownPair {
        uint64_t key;
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger;
    };
    struct TouchingPair {
        uint64_t key;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool trigger;
    };
    struct Event {
        enum Kind { Enter, Exit, Collide } kind;
        Ref<Collider> a;
        Ref<Collider> b;
        uint32_t idA;
        uint32_t idB;
        int firstPoint;
        int pointCount;
        Vec3 velocityA;
        Vec3 velocityB;
    };
    struct Write {
        int depth;
        int order;
        RigidBody* body;
        bool operator<(const Write& other) const {
            return depth != other.depth ? depth < other.depth : order < other.order;
        }
    };

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};
    CapsuleBoxCollision::CreateFunc capsuleBox;
    CapsuleBoxCollision::CreateFunc boxCapsule;
    btEmptyShape emptyShape;

    std::array<uint32_t, LayerMask::kLayerCount> collides{};
    uint64_t layersVersion = 0;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    std::vector<Ref<Collider>> pendingColliders;
    std::vector<Ref<RigidBody>> pendingBodies;
    std::vector<Ref<RigidBody>> rebuildBodies;
    // Shapes of removed solids stay alive until their body's compound is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    uint32_t nextId = 1;
    bool stepping = false;

    std::vector<TouchingPair> touching;
    std::vector<KnownPair> known;
    std::vector<KnownPair> nextKnown;
    std::vector<Event> events;
    std::vector<Event> delivering;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> deliveringPoints;
    std::vector<ContactPoint> flippedPoints;
    std::vector<Ref<Behaviour>> targets;
    std::vector<Write> writes;

    Impl() {
        gDbvtMargin = kBroadphaseMargin;
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        boxCapsule.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
        touching.reserve(256);
        known.reserve(256);
        nextKnown.reserve(256);
        ReadLayers();
    }

    // ---- layers --------------------------------------------------------------------------------

    bool LayersCollide(uint32_t a, uint32_t b) const {
        while (a) {
            int layer = __builtin_ctz(a);
            if (collides[layer] & b) return true;
            a &= a - 1;
        }
        return false;
    }

    bool ReadLayers() {
        const PhysicsLayers& layers = PhysicsLayers::Current();
        if (layers.Version() == layersVersion) return false;
        layersVersion = layers.Version();
        for (int i = 0; i < LayerMask::kLayerCount; ++i)
            collides[i] = layers.CollidesWith(i).bits;
        return true;
    }

    void RefreshAllProxies() {
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            world.refreshBroadphaseProxy(objects[i]);
    }

    static uint32_t BodyLayers(const RigidBody& body) {
        uint32_t bits = 0;
        for (const Collider* c : body.solids_)
            bits |= LayerMask::Of(c->Owner().Layer()).bits;
        return bits ? bits : LayerMask::Of(body.Owner().Layer()).bits;
    }

    // ---- looking things up ---------------------------------------------------------------------

    RigidBody* FindBody(const Collider& collider) const {
        for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
            for (const auto& component : o->Components()) {
                auto* body = dynamic_cast<RigidBody*>(component.get());
                if (body && body->world_ && body->world_ == collider.world_) return body;
            }
        }
        return nullptr;
    }

    static Collider* Resolve(const btCollisionObject* object, int index) {
        switch (object->getUserIndex()) {
            case kStaticObject:
            case kPartObject:
                return static_cast<Collider*>(object->getUserPointer());
            case kBodyObject: {
                auto* body = static_cast<RigidBody*>(object->getUserPointer());
                if (body->solids_.empty()) return nullptr;
                if (!body->compound_) return body->solids_.front();
                if (index < 0 || index >= static_cast<int>(body->solids_.size())) return nullptr;
                return body->solids_[index];
            }
            default:
                return nullptr;
        }
    }

    static Vec3 VelocityOf(const btCollisionObject* object) {
        switch (object->getUserIndex()) {
            case kBodyObject:
                return FromBt(static_cast<const btRigidBody*>(object)->getLinearVelocity());
            case kPartObject: {
                auto* collider = static_cast<Collider*>(object->getUserPointer());
                RigidBody* body = collider->body_;
                return body && body->body_ ? FromBt(body->body_->getLinearVelocity()) : Vec3{0.0f};
            }
            default:
                return Vec3{0.0f};
        }
    }

    // The object's pose as the simulation has it.
    static Pose SimulatedObjectPose(const RigidBody& body) {
        Pose com{body.comPosition_, body.comRotation_};
        return Compose(FromBtPose(body.body_->getWorldTransform()), Invert(com));
    }

    // The collider's shape frame relative to the body object's unscaled frame.
    static Pose RelativePose(const Collider& collider, const RigidBody& body) {
        const Transform& own = collider.GetTransform();
        Pose shape{own.TransformPoint(collider.ShapeOffset()), own.Rotation()};
        return Compose(Invert(ObjectPose(body.GetTransform())), shape);
    }

    // ---- registration ----------------------------------------------------------------------------

    void QueuePlacing(Collider& c) {
        if (c.needsPlacing_) return;
        c.needsPlacing_ = true;
        pendingColliders.emplace_back(&c);
    }

    void QueueRebuild(RigidBody& body) {
        if (body.needsBuild_) return;
        body.needsBuild_ = true;
        rebuildBodies.emplace_back(&body);
    }

    void AddObject(btCollisionObject& object) {
        world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    // Builds the collider's Bullet shape for its current scale and use, if it has to change.
    bool EnsureShape(Collider& c, bool convexRequired) {
        Vec3 scale = AbsScale(c.GetTransform());
        if (c.shape_ && !c.shapeDirty_ && c.builtScale_ == scale && c.shapeConvex_ == convexRequired)
            return true;
        if (c.shape_) retiredShapes.push_back(std::move(c.shape_));
        c.ApplyScale(scale);
        c.shape_ = c.CreateShape(convexRequired);
        c.builtScale_ = scale;
        c.shapeConvex_ = convexRequired;
        c.shapeDirty_ = false;
        return c.shape_ != nullptr;
    }

    std::unique_ptr<btCollisionObject> MakeObject(Collider& c, ObjectKind kind, const RigidBody* body) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c.shape_.get());
        int flags = kind == kStaticObject ? btCollisionObject::CF_STATIC_OBJECT
                                          : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setUserPointer(&c);
        object->setUserIndex(kind);
        object->setUserIndex2(body ? static_cast<int>(body->id_) : 0);
        object->setUserIndex3(static_cast<int>(LayerMask::Of(c.Owner().Layer()).bits));
        return object;
    }

    void Place(Collider& c) {
        c.needsPlacing_ = false;
        if (!c.world_) return;
        RigidBody* body = FindBody(c);
        if (body && body->needsCollect_) return;  // the body collects it when it is built
        bool part = body && (c.isTrigger_ || (c.IsConcave() && body->isKinematic_));
        if (c.placed_ && c.body_ == body && body && !c.shapeDirty_ && part == (c.object_ != nullptr)) {
            // Same body, same role: only the pose against the body may have changed.
            c.syncedParent_ = c.Owner().Parent();
            Pose relative = RelativePose(c, *body);
            c.relPosition_ = relative.position;
            c.relRotation_ = relative.rotation;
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
                Pose objectPose =
                    body->built_ ? SimulatedObjectPose(*body) : ObjectPose(body->GetTransform());
                c.object_->setWorldTransform(ToBtPose(Compose(objectPose, relative)));
                AddObject(*c.object_);
                body->parts_.push_back(&c);
            } else {
                c.childIndex_ = static_cast<int>(body->solids_.size());
                body->solids_.push_back(&c);
                QueueRebuild(*body);
            }
        } else {
            if (!EnsureShape(c, false)) return;
            c.placed_ = true;
            c.object_ = MakeObject(c, kStaticObject, nullptr);
            const Transform& transform = c.GetTransform();
            c.object_->setWorldTransform(
                ToBt(transform.TransformPoint(c.ShapeOffset()), transform.Rotation()));
            c.syncedMatrix_ = transform.LocalToWorld();
            AddObject(*c.object_);
            c.object_->setActivationState(ISLAND_SLEEPING);
            WakeAround(*c.object_);
        }
    }

    void Unplace(Collider& c) {
        if (!c.placed_) return;
        RigidBody* body = c.body_;
        if (c.object_) {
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

    void CollectColliders(RigidBody& body) {
        body.needsCollect_ = false;
        auto visit = [&](auto& self, SceneObject& object) -> void {
            for (const auto& component : object.Components()) {
                auto* other = dynamic_cast<RigidBody*>(component.get());
                if (other && other != &body && other->world_) return;  // that body carries its subtree
            }
            for (const auto& component : object.Components()) {
                if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->world_) QueuePlacing(*c);
            }
            for (const auto& child : object.Children())
                self(self, *child);
        };
        visit(visit, body.Owner());
        QueueRebuild(body);
    }

    void Flush() {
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
            if (c && c->needsPlacing_) Place(*c);
        }
        pendingColliders.clear();
        for (size_t i = 0; i < rebuildBodies.size(); ++i) {
            RigidBody* body = rebuildBodies[i].Get();
            if (body && body->world_ && body->needsBuild_) Build(*body);
        }
        rebuildBodies.clear();
        retiredShapes.clear();
    }

    // ---- bodies --------------------------------------------------------------------------------

    void Build(RigidBody& b) {
        b.needsBuild_ = false;
        Vec3 velocity = b.velocity_;
        Vec3 angularVelocity = b.angularVelocity_;
        if (b.body_) {
            velocity = FromBt(b.body_->getLinearVelocity());
            angularVelocity = FromBt(b.body_->getAngularVelocity());
            if (b.body_->getBroadphaseHandle()) world.removeRigidBody(b.body_.get());
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            b.body_ = std::make_unique<btRigidBody>(info);
            b.body_->setUserPointer(&b);
            b.body_->setUserIndex(kBodyObject);
        }
        btRigidBody& rb = *b.body_;
        rb.setUserIndex2(static_cast<int>(b.id_));
        bool dynamic = !b.isKinematic_;

        b.hasChildSolids_ = false;
        b.mixedLayers_ = false;
        int firstLayer = b.solids_.empty() ? 0 : b.solids_.front()->Owner().Layer();
        for (size_t i = 0; i < b.solids_.size(); ++i) {
            Collider& c = *b.solids_[i];
            EnsureShape(c, dynamic);
            Pose relative = RelativePose(c, b);
            c.relPosition_ = relative.position;
            c.relRotation_ = relative.rotation;
            c.childIndex_ = static_cast<int>(i);
            if (&c.Owner() != &b.Owner()) b.hasChildSolids_ = true;
            if (c.Owner().Layer() != firstLayer) b.mixedLayers_ = true;
        }
        // A solid whose shape could not be made (a mesh collider without a mesh) drops out.
        std::erase_if(b.solids_, [](Collider* c) {
            if (c->shape_) return false;
            c->placed_ = false;
            c->body_ = nullptr;
            return true;
        });

        std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound_);
        btCollisionShape* shape = &emptyShape;
        Pose com;
        btVector3 inertia(0, 0, 0);
        float mass = std::max(b.mass_, kMinMass);
        size_t count = b.solids_.size();
        if (count == 1) {
            Collider& c = *b.solids_.front();
            shape = c.shape_.get();
            com = {c.relPosition_, c.relRotation_};
            c.childIndex_ = 0;
            if (dynamic) shape->calculateLocalInertia(mass, inertia);
        } else if (count > 1) {
            b.compound_ = std::make_unique<btCompoundShape>(count > 8, static_cast<int>(count));
            std::vector<btScalar> masses;
            masses.reserve(count);
            btScalar total = 0;
            for (Collider* c : b.solids_) {
                b.compound_->addChildShape(ToBt(c->relPosition_, c->relRotation_), c->shape_.get());
                Vec3 e = c->LocalBounds().extents;
                masses.push_back(std::max(8 * e.x * e.y * e.z, 1e-6f));
                total += masses.back();
            }
            if (dynamic) {
                // Centre of mass and principal axes from the children, weighted by their volume.
                btTransform principal;
                btVector3 principalInertia;
                b.compound_->calculatePrincipalAxisTransform(masses.data(), principal, principalInertia);
                btTransform toPrincipal = principal.inverse();
                for (int i = 0; i < static_cast<int>(count); ++i) {
                    b.compound_->updateChildTransform(i, toPrincipal * b.compound_->getChildTransform(i),
                                                      false);
                }
                b.compound_->recalculateLocalAabb();
                com = FromBtPose(principal);
                inertia = principalInertia * (mass / total);
            }
            shape = b.compound_.get();
        } else if (dynamic) {
            float moment = 0.1f * mass;  // a ball of 0.5 m when the body has no solid collider
            inertia.setValue(moment, moment, moment);
        }
        b.comPosition_ = com.position;
        b.comRotation_ = com.rotation;

        rb.setCollisionShape(shape);
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (dynamic) {
            rb.setMassProps(mass, inertia);
        } else {
            rb.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rb.setCollisionFlags(flags);
        rb.setUserIndex3(static_cast<int>(BodyLayers(b)));

        const Transform& transform = b.GetTransform();
        Pose objectPose = ObjectPose(transform);
        btTransform pose = ToBtPose(Compose(objectPose, com));
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.updateInertiaTensor();
        ApplySettings(b);
        world.addRigidBody(&rb);
        ApplySettings(b);  // adding a body resets its gravity to the world's
        if (dynamic) {
            rb.setLinearVelocity(ToBt(velocity));
            rb.setAngularVelocity(ToBt(angularVelocity));
        } else {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
        rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
        rb.activate(true);
        b.syncedMatrix_ = transform.LocalToWorld();
        b.builtScale_ = AbsScale(transform);
        b.built_ = true;
        for (Collider* c : b.parts_) {
            Pose relative = RelativePose(*c, b);
            c->relPosition_ = relative.position;
            c->relRotation_ = relative.rotation;
        }
        MoveParts(b, objectPose, true);
        oldCompound.reset();
    }

    void ApplySettings(RigidBody& b) {
        if (!b.body_) return;
        btRigidBody& rb = *b.body_;
        if (b.isKinematic_) {
            rb.setLinearFactor(btVector3(1, 1, 1));
            rb.setAngularFactor(btVector3(1, 1, 1));
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
            return;
        }
        int k = b.constraints_;
        rb.setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                                     k & kFreezePositionZ ? 0 : 1));
        rb.setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                                      k & kFreezeRotationZ ? 0 : 1));
        if (b.useGravity_) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(gravity));
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        b.dampingStep_ = -1;
    }

    void ApplyDamping(RigidBody& b, float step) {
        if (b.dampingStep_ == step) return;
        b.dampingStep_ = step;
        // Bullet scales velocities by (1 - d)^step; pick d so that this is 1 / (1 + drag × step).
        auto bulletDamping = [step](float drag) {
            if (drag <= 0 || step <= 0) return 0.0f;
            return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
        };
        b.body_->setDamping(bulletDamping(b.drag_), bulletDamping(b.angularDrag_));
    }

    // Parts (triggers and concave shapes) follow the body's object pose.
    void MoveParts(RigidBody& b, const Pose& objectPose, bool updateBounds) {
        for (Collider* c : b.parts_) {
            c->object_->setWorldTransform(ToBtPose(Compose(objectPose, {c->relPosition_, c->relRotation_})));
            c->object_->forceActivationState(ACTIVE_TAG);
            if (updateBounds) world.updateSingleAabb(c->object_.get());
        }
    }

    void ApplyPushes(RigidBody& b) {
        if (!b.hasPushes_) return;
        b.hasPushes_ = false;
        if (!b.isKinematic_) {
            btRigidBody& rb = *b.body_;
            rb.updateInertiaTensor();
            rb.applyCentralForce(ToBt(b.force_));
            rb.applyTorque(ToBt(b.torque_));
            if (b.angularAcceleration_ != Vec3{0.0f}) {
                // Torque = I × α with I taken in world axes.
                btMatrix3x3 basis = rb.getWorldTransform().getBasis();
                btVector3 localAlpha = ToBt(b.angularAcceleration_) * basis;
                btVector3 inertia = rb.getLocalInertia();
                rb.applyTorque(basis * (localAlpha * inertia));
            }
            rb.applyCentralImpulse(ToBt(b.impulse_));
            rb.applyTorqueImpulse(ToBt(b.torqueImpulse_));
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.velocityChange_) * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  ToBt(b.angularVelocityChange_) * rb.getAngularFactor());
            rb.activate(true);
        }
        b.force_ = b.torque_ = b.impulse_ = b.torqueImpulse_ = Vec3{0.0f};
        b.velocityChange_ = b.angularVelocityChange_ = b.angularAcceleration_ = Vec3{0.0f};
    }

    // Relative poses recomputed from world poses wobble in the last bits as the body moves.
    static bool SamePose(const Pose& a, Vec3 position, Quat rotation) {
        constexpr float kPositionTolerance = 1e-4f;
        constexpr float kRotationTolerance = 1e-7f;
        Vec3 d = a.position - position;
        return glm::dot(d, d) <= kPositionTolerance * kPositionTolerance &&
               std::abs(glm::dot(a.rotation, rotation)) >= 1 - kRotationTolerance;
    }

    // Solids and parts on child objects may move against the body (animation). Returns true when
    // a part moved.
    bool FollowChildren(RigidBody& b) {
        bool compoundChanged = false;
        for (Collider* c : b.solids_) {
            if (&c->Owner() == &b.Owner()) continue;
            Pose relative = RelativePose(*c, b);
            if (SamePose(relative, c->relPosition_, c->relRotation_)) continue;
            c->relPosition_ = relative.position;
            c->relRotation_ = relative.rotation;
            if (!b.compound_ && b.isKinematic_) {
                // A lone solid is the body's frame: the body follows it, the object stays.
                Pose objectPose = SimulatedObjectPose(b);
                b.comPosition_ = relative.position;
                b.comRotation_ = relative.rotation;
                btTransform pose = ToBtPose(Compose(objectPose, relative));
                b.body_->setWorldTransform(pose);
                b.body_->setInterpolationWorldTransform(pose);
                b.body_->activate(true);
                continue;
            }
            if (!b.isKinematic_) {
                // A dynamic body's mass moved: rebuild.
                Build(b);
                return true;
            }
            b.compound_->updateChildTransform(c->childIndex_, ToBt(relative.position, relative.rotation),
                                              false);
            compoundChanged = true;
        }
        if (compoundChanged) {
            b.compound_->recalculateLocalAabb();
            b.body_->activate(true);
        }
        bool partsMoved = false;
        for (Collider* c : b.parts_) {
            if (&c->Owner() == &b.Owner()) continue;
            Pose relative = RelativePose(*c, b);
            if (SamePose(relative, c->relPosition_, c->relRotation_)) continue;
            c->relPosition_ = relative.position;
            c->relRotation_ = relative.rotation;
            partsMoved = true;
        }
        return partsMoved;
    }

    // ---- per-step synchronisation --------------------------------------------------------------

    // Notices colliders moved to another parent or layer, or with changed data, since the last step.
    void ScanColliders() {
        for (Collider* c : colliders) {
            const SceneObject& owner = c->Owner();
            if (c->ShapeOutdated()) c->world_->MarkShapeDirty(*c);
            if (owner.Parent() != c->syncedParent_) {
                c->syncedParent_ = owner.Parent();
                QueuePlacing(*c);
            } else if (c->body_ && &c->body_->Owner() != &owner && !owner.IsDescendantOf(c->body_->Owner())) {
                QueuePlacing(*c);
            }
            int layer = owner.Layer();
            if (layer == c->syncedLayer_) continue;
            c->syncedLayer_ = layer;
            if (c->object_) {
                c->object_->setUserIndex3(static_cast<int>(LayerMask::Of(layer).bits));
                world.refreshBroadphaseProxy(c->object_.get());
            } else if (c->body_) {
                QueueRebuild(*c->body_);
            }
        }
    }

    void SyncStatics() {
        for (Collider* c : colliders) {
            if (!c->object_ || c->body_) continue;
            const Transform& transform = c->GetTransform();
            const Mat4& matrix = transform.LocalToWorld();
            if (matrix == c->syncedMatrix_) continue;
            c->syncedMatrix_ = matrix;
            if (AbsScale(transform) != c->builtScale_) {
                QueuePlacing(*c);
                Place(*c);
                continue;
            }
            WakeAround(*c->object_);
            c->object_->setWorldTransform(
                ToBt(transform.TransformPoint(c->ShapeOffset()), transform.Rotation()));
            world.updateSingleAabb(c->object_.get());
            WakeAround(*c->object_);
        }
    }

    // Pushes moved transforms and, in a step, kinematic targets and pushes into the simulation.
    void SyncBodies(bool inStep, float step) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            RigidBody& b = *bodies[i];
            if (!b.built_) continue;
            btRigidBody& rb = *b.body_;
            const Transform& transform = b.GetTransform();
            const Mat4& matrix = transform.LocalToWorld();
            bool moved = !(matrix == b.syncedMatrix_);
            if (moved && AbsScale(transform) != b.builtScale_) {
                for (Collider* c : b.solids_)
                    c->shapeDirty_ = true;
                Build(b);
                moved = false;
            }
            b.writeBack_ = false;
            bool partsMoved = (b.hasChildSolids_ || !b.parts_.empty()) && FollowChildren(b);
            bool hasTarget = inStep && (b.moveTarget_ || b.turnTarget_);
            if (hasTarget) {
                Pose com{b.comPosition_, b.comRotation_};
                Pose target;
                if (moved || !b.moveTarget_ || !b.turnTarget_) {
                    Pose start = moved ? ObjectPose(transform) : SimulatedObjectPose(b);
                    if (moved) {
                        btTransform from = ToBtPose(Compose(start, com));
                        rb.setWorldTransform(from);
                        rb.setInterpolationWorldTransform(from);
                    }
                    target = {b.moveTarget_.value_or(start.position), b.turnTarget_.value_or(start.rotation)};
                } else {
                    target = {*b.moveTarget_, *b.turnTarget_};
                }
                b.moveTarget_.reset();
                b.turnTarget_.reset();
                btTransform to = ToBtPose(Compose(target, com));
                if (b.isKinematic_) {
                    rb.setWorldTransform(to);  // the step reads its velocity from the move
                } else {
                    rb.setCenterOfMassTransform(to);
                }
                rb.activate(true);
                MoveParts(b, target, false);
                b.writeBack_ = true;
                b.writePosition_ = target.position;
                b.writeRotation_ = target.rotation;
            } else if (moved) {
                Pose pose = ObjectPose(transform);
                btTransform to = ToBtPose(Compose(pose, {b.comPosition_, b.comRotation_}));
                if (b.isKinematic_) {
                    rb.setWorldTransform(to);
                    rb.setInterpolationWorldTransform(to);
                } else {
                    rb.setCenterOfMassTransform(to);
                }
                rb.activate(true);
                if (!inStep) world.updateSingleAabb(&rb);
                MoveParts(b, pose, !inStep);
                b.syncedMatrix_ = matrix;
            } else if (partsMoved) {
                MoveParts(b, SimulatedObjectPose(b), !inStep);
            }
            if (inStep && !b.isKinematic_) {
                ApplyPushes(b);
                ApplyDamping(b, step);
            } else if (inStep) {
                b.hasPushes_ = false;
            }
        }
    }

    // Dynamic bodies that moved and kinematic bodies that were moved pass their pose to their
    // transforms, parents before children so that a child's world pose is not overwritten.
    void WriteBack() {
        writes.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            RigidBody& b = *bodies[i];
            if (!b.built_) continue;
            if (!b.isKinematic_ && (b.body_->isActive() || b.writeBack_)) {
                Pose pose = SimulatedObjectPose(b);
                b.writePosition_ = pose.position;
                b.writeRotation_ = pose.rotation;
                b.writeBack_ = true;
            }
            if (b.writeBack_) writes.push_back({0, static_cast<int>(i), &b});
        }
        bool nested = false;
        for (Write& w : writes) {
            w.depth = Depth(w.body->Owner());
            nested |= w.depth != 0;
        }
        if (nested && !std::is_sorted(writes.begin(), writes.end())) std::sort(writes.begin(), writes.end());
        for (const Write& w : writes)
            w.body->GetTransform().SetPose(w.body->writePosition_, w.body->writeRotation_);
        for (const Write& w : writes) {
            RigidBody& b = *w.body;
            b.syncedMatrix_ = b.GetTransform().LocalToWorld();
            b.writeBack_ = false;
            if (!b.isKinematic_) {
                // Rays between steps see the body where it now is.
                world.updateSingleAabb(b.body_.get());
                MoveParts(b, {b.writePosition_, b.writeRotation_}, true);
            }
        }
        // Parts sleep and wake with their body.
        for (RigidBody* b : bodies) {
            if (!b->built_ || b->parts_.empty()) continue;
            int state = b->body_->getActivationState() == ISLAND_SLEEPING ? ISLAND_SLEEPING : ACTIVE_TAG;
            for (Collider* c : b->parts_)
                c->object_->forceActivationState(state);
        }
    }

    // Wakes the bodies near an object, so they notice it moving or going away.
    void WakeAround(const btCollisionObject& object) {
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
        if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
            min = proxy->m_aabbMin;
            max = proxy->m_aabbMax;
        } else {
            object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        }
        broadphase.aabbTest(min, max, waker);
    }

    // ---- contacts ------------------------------------------------------------------------------

    void CollectContacts() {
        touching.clear();
        int manifoldCount = dispatcher.getNumManifolds();
        for (int i = 0; i < manifoldCount; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            int count = manifold->getNumContacts();
            if (count == 0) continue;
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            bool filterChildren = IsMixed(o0) || IsMixed(o1);
            for (int j = count - 1; j >= 0; --j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                Collider* c0 = Resolve(o0, point.m_index0);
                Collider* c1 = Resolve(o1, point.m_index1);
                if (!c0 || !c1) continue;
                if (filterChildren && !LayersCollide(LayerMask::Of(c0->syncedLayer_).bits,
                                                     LayerMask::Of(c1->syncedLayer_).bits)) {
                    manifold->removeContactPoint(j);
                    continue;
                }
                if (point.getDistance() > kTouchSlop) continue;
                if (c0->id_ > c1->id_) std::swap(c0, c1);
                touching.push_back(
                    {PairKey(c0->id_, c1->id_), c0, c1, manifold, c0->isTrigger_ || c1->isTrigger_});
            }
        }
        std::sort(touching.begin(), touching.end(),
                  [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
        touching.erase(
            std::unique(touching.begin(), touching.end(),
                        [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
            touching.end());

        // Both lists are sorted by key: one merge finds what began and what ended.
        nextKnown.clear();
        size_t k = 0;
        for (const TouchingPair& pair : touching) {
            while (k < known.size() && known[k].key < pair.key)
                Ended(known[k++]);
            if (k < known.size() && known[k].key == pair.key) {
                nextKnown.push_back(known[k++]);
                continue;
            }
            Began(pair);
            nextKnown.push_back({pair.key, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.trigger});
        }
        while (k < known.size())
            Ended(known[k++]);
        known.swap(nextKnown);
    }

    static bool IsMixed(const btCollisionObject* object) {
        return object->getUserIndex() == kBodyObject &&
               static_cast<const RigidBody*>(object->getUserPointer())->mixedLayers_;
    }

    void Began(const TouchingPair& pair) {
        Event event{pair.trigger ? Event::Enter : Event::Collide,
                    pair.a,
                    pair.b,
                    pair.a->id_,
                    pair.b->id_,
                    0,
                    0,
                    Vec3{0.0f},
                    Vec3{0.0f}};
        if (!pair.trigger) {
            const btPersistentManifold& m = *pair.manifold;
            bool aIsBody0 = false;
            event.firstPoint = static_cast<int>(points.size());
            for (int j = 0; j < m.getNumContacts(); ++j) {
                const btManifoldPoint& p = m.getContactPoint(j);
                if (p.getDistance() > kTouchSlop) continue;
                Collider* c0 = Resolve(m.getBody0(), p.m_index0);
                Collider* c1 = Resolve(m.getBody1(), p.m_index1);
                if (!((c0 == pair.a && c1 == pair.b) || (c0 == pair.b && c1 == pair.a))) continue;
                aIsBody0 = c0 == pair.a;
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normal = FromBt(p.m_normalWorldOnB);
                points.push_back({(FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f,
                                  aIsBody0 ? normal : -normal, p.getDistance()});
            }
            event.pointCount = static_cast<int>(points.size()) - event.firstPoint;
            if (event.pointCount == 0) return;
            Vec3 v0 = VelocityOf(m.getBody0());
            Vec3 v1 = VelocityOf(m.getBody1());
            event.velocityA = aIsBody0 ? v0 : v1;
            event.velocityB = aIsBody0 ? v1 : v0;
        }
        events.push_back(event);
    }

    void Ended(const KnownPair& pair) {
        if (!pair.trigger) return;
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        // A collider that left the simulation takes its pairs with it, without messages.
        if (!a || !b || !a->world_ || !b->world_ || PairKey(a->id_, b->id_) != pair.key) return;
        events.push_back({Event::Exit, pair.a, pair.b, a->id_, b->id_, 0, 0, Vec3{0.0f}, Vec3{0.0f}});
    }

    // ---- messages ------------------------------------------------------------------------------

    static bool Current(const Ref<Collider>& ref, uint32_t id) {
        Collider* c = ref.Get();
        return c && c->world_ && c->id_ == id;
    }

    void CollectTargets(const Collider& self) {
        targets.clear();
        auto add = [&](const SceneObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                    targets.emplace_back(behaviour);
            }
        };
        add(self.Owner());
        if (self.body_ && &self.body_->Owner() != &self.Owner()) add(self.body_->Owner());
    }

    // Sends one side of an event; false once either collider is gone.
    template <class Send>
    bool SendTo(const Ref<Collider>& self, uint32_t selfId, const Ref<Collider>& other, uint32_t otherId,
                Send&& send) {
        if (!Current(self, selfId) || !Current(other, otherId)) return false;
        CollectTargets(*self.Get());
        for (const Ref<Behaviour>& ref : targets) {
            if (!Current(self, selfId) || !Current(other, otherId)) return false;
            Behaviour* behaviour = ref.Get();
            if (behaviour && behaviour->IsActiveAndEnabled()) send(*behaviour, *self.Get(), *other.Get());
        }
        return true;
    }

    void Deliver() {
        if (events.empty()) return;
        delivering.swap(events);
        deliveringPoints.swap(points);
        events.clear();
        points.clear();
        for (const Event& e : delivering) {
            switch (e.kind) {
                case Event::Enter:
                case Event::Exit: {
                    bool enter = e.kind == Event::Enter;
                    auto send = [enter](Behaviour& behaviour, Collider&, Collider& other) {
                        if (enter) {
                            behaviour.OnTriggerEntered(other);
                        } else {
                            behaviour.OnTriggerExited(other);
                        }
                    };
                    if (SendTo(e.a, e.idA, e.b, e.idB, send)) SendTo(e.b, e.idB, e.a, e.idA, send);
                    break;
                }
                case Event::Collide: {
                    std::span<const ContactPoint> span(deliveringPoints.data() + e.firstPoint, e.pointCount);
                    auto sendA = [&](Behaviour& behaviour, Collider& self, Collider& other) {
                        Contact contact{&self, &other, other.body_, e.velocityB - e.velocityA, span};
                        behaviour.OnCollision(contact);
                    };
                    if (!SendTo(e.a, e.idA, e.b, e.idB, sendA)) break;
                    flippedPoints.assign(span.begin(), span.end());
                    for (ContactPoint& p : flippedPoints)
                        p.normal = -p.normal;
                    std::span<const ContactPoint> flipped(flippedPoints);
                    auto sendB = [&](Behaviour& behaviour, Collider& self, Collider& other) {
                        Contact contact{&self, &other, other.body_, e.velocityA - e.velocityB, flipped};
                        behaviour.OnCollision(contact);
                    };
                    SendTo(e.b, e.idB, e.a, e.idA, sendB);
                    break;
                }
            }
        }
        delivering.clear();
        deliveringPoints.clear();
    }

    // ---- queries -------------------------------------------------------------------------------

    struct RayTester final : btBroadphaseRayCallback {
        RayTester(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool triggers,
                  std::vector<RaycastHit>* all)
            : origin(origin),
              direction(direction),
              maxDistance(maxDistance),
              best(maxDistance),
              mask(mask),
              triggers(triggers),
              all(all) {
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = maxDistance;
        }

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            switch (object->getUserIndex()) {
                case kStaticObject:
                case kPartObject:
                    Test(*static_cast<Collider*>(object->getUserPointer()), object->getWorldTransform());
                    break;
                case kBodyObject: {
                    auto* body = static_cast<RigidBody*>(object->getUserPointer());
                    const btTransform& pose = object->getWorldTransform();
                    if (body->compound_) {
                        for (size_t i = 0; i < body->solids_.size(); ++i) {
                            Test(*body->solids_[i],
                                 pose * body->compound_->getChildTransform(static_cast<int>(i)));
                        }
                    } else if (!body->solids_.empty()) {
                        Test(*body->solids_.front(), pose);
                    }
                    break;
                }
                default:
                    break;
            }
            return true;
        }

        void Test(Collider& c, const btTransform& pose) {
            if (c.isTrigger_ && !triggers) return;
            if (!mask.Contains(c.Owner().Layer())) return;
            const btMatrix3x3& basis = pose.getBasis();
            Vec3 localOrigin = FromBt((ToBt(origin) - pose.getOrigin()) * basis);
            Vec3 localDirection = FromBt(ToBt(direction) * basis);
            Collider::LocalHit local;
            if (!c.RaycastLocal(localOrigin, localDirection, all ? maxDistance : best, local)) return;
            RaycastHit hit;
            hit.distance = local.distance;
            hit.point = origin + direction * local.distance;
            hit.normal = glm::normalize(FromBt(basis * ToBt(local.normal)));
            hit.collider = &c;
            hit.rigidBody = c.body_;
            hit.textureCoord = local.uv;
            hit.triangleIndex = local.triangle;
            if (all) {
                all->push_back(hit);
            } else {
                best = local.distance;
                nearest = hit;
            }
        }

        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        float best;
        LayerMask mask;
        bool triggers;
        std::vector<RaycastHit>* all;
        std::optional<RaycastHit> nearest;
    };

    void RunRay(RayTester& tester) {
        btVector3 from = ToBt(tester.origin);
        btVector3 to = ToBt(tester.origin + tester.direction * tester.maxDistance);
        broadphase.rayTest(from, to, tester);
    }

    static bool PrepareRay(const Ray& ray, float& maxDistance, Vec3& direction) {
        float length = glm::length(ray.direction);
        if (!(length > 0) || !(maxDistance >= 0)) return false;
        direction = ray.direction / length;
        maxDistance = std::min(maxDistance, kRayLengthCap);
        return true;
    }

    struct SweepTester final : btCollisionWorld::ConvexResultCallback {
        SweepTester(LayerMask mask, bool triggers) : mask(mask), triggers(triggers) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object->getUserIndex() != 0;
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
            int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = Resolve(result.m_hitCollisionObject, index);
            if (!c || (c->isTrigger_ && !triggers) || !mask.Contains(c->Owner().Layer()))
                return m_closestHitFraction;
            // A ball that starts inside a shape passes through it.
            if (result.m_hitFraction <= 0 || result.m_hitFraction >= m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            collider = c;
            point = FromBt(result.m_hitPointLocal);
            normal = normalInWorld ? FromBt(result.m_hitNormalLocal)
                                   : FromBt(result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            result.m_hitNormalLocal);
            return m_closestHitFraction;
        }

        LayerMask mask;
        bool triggers;
        Collider* collider = nullptr;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
    };

    struct OverlapTester final : btBroadphaseAabbCallback {
        OverlapTester(Vec3 centre, float radius, LayerMask mask, bool triggers, std::vector<Collider*>& out)
            : centre(centre), radius(radius), mask(mask), triggers(triggers), out(out) {}

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            switch (object->getUserIndex()) {
                case kStaticObject:
                case kPartObject:
                    Test(*static_cast<Collider*>(object->getUserPointer()), object->getWorldTransform());
                    break;
                case kBodyObject: {
                    auto* body = static_cast<RigidBody*>(object->getUserPointer());
                    const btTransform& pose = object->getWorldTransform();
                    for (size_t i = 0; i < body->solids_.size(); ++i) {
                        Test(*body->solids_[i],
                             body->compound_ ? pose * body->compound_->getChildTransform(static_cast<int>(i))
                                             : pose);
                    }
                    break;
                }
                default:
                    break;
            }
            return true;
        }

        void Test(Collider& c, const btTransform& pose) {
            if (c.isTrigger_ && !triggers) return;
            if (!mask.Contains(c.Owner().Layer())) return;
            Vec3 local = FromBt((ToBt(centre) - pose.getOrigin()) * pose.getBasis());
            Vec3 nearest = c.ClosestPointLocal(local);
            Vec3 gap = nearest - local;
            if (glm::dot(gap, gap) <= radius * radius) out.push_back(&c);
        }

        Vec3 centre;
        float radius;
        LayerMask mask;
        bool triggers;
        std::vector<Collider*>& out;
    };
};

// ---- PhysicsWorld ----------------------------------------------------------------------------------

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

PhysicsWorld::~PhysicsWorld() {
    // Normally the scene has gone first; whatever is left forgets this world.
    while (!impl_->bodies.empty())
        Unregister(*impl_->bodies.back());
    while (!impl_->colliders.empty())
        Unregister(*impl_->colliders.back());
    impl_->retiredShapes.clear();
}

void PhysicsWorld::Register(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = impl_->nextId++;
    c.index_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
    c.syncedParent_ = c.Owner().Parent();
    c.syncedLayer_ = c.Owner().Layer();
    c.needsPlacing_ = false;
    impl_->QueuePlacing(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    impl_->Unplace(c);
    auto& list = impl_->colliders;
    Collider* last = list.back();
    list[c.index_] = last;
    last->index_ = c.index_;
    list.pop_back();
    c.world_ = nullptr;
    c.id_ = 0;
    c.index_ = -1;
    c.needsPlacing_ = false;
}

void PhysicsWorld::Replace(Collider& c) {
    if (c.world_ != this) return;
    Unregister(c);
    Register(c);
}

void PhysicsWorld::MarkShapeDirty(Collider& c) {
    if (c.world_ != this) return;
    c.shapeDirty_ = true;
    if (c.body_ && !c.object_) {
        impl_->QueueRebuild(*c.body_);
    } else {
        impl_->QueuePlacing(c);
    }
}

bool PhysicsWorld::PhysicsPose(const Collider& c, Vec3& position, Quat& rotation) const {
    if (!c.placed_) return false;
    btTransform pose;
    if (c.object_) {
        pose = c.object_->getWorldTransform();
    } else if (c.body_ && c.body_->built_ && !c.body_->needsBuild_) {
        pose = c.body_->body_->getWorldTransform();
        if (c.body_->compound_) pose = pose * c.body_->compound_->getChildTransform(c.childIndex_);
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
    b.needsCollect_ = true;
    impl_->pendingBodies.emplace_back(&b);
}

void PhysicsWorld::Unregister(RigidBody& b) {
    if (b.world_ != this) return;
    Impl& impl = *impl_;
    if (b.body_ && b.body_->getBroadphaseHandle()) impl.world.removeRigidBody(b.body_.get());
    std::vector<Collider*> attached = b.solids_;
    attached.insert(attached.end(), b.parts_.begin(), b.parts_.end());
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
        b.velocity_ = FromBt(b.body_->getLinearVelocity());
        b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    }
    b.body_.reset();
    b.compound_.reset();
    auto& list = impl.bodies;
    RigidBody* last = list.back();
    list[b.index_] = last;
    last->index_ = b.index_;
    list.pop_back();
    b.world_ = nullptr;
    b.id_ = 0;
    b.index_ = -1;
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
        if (c->IsConcave()) impl_->QueuePlacing(*c);
    }
    impl_->QueueRebuild(b);
}

void PhysicsWorld::ApplySettings(RigidBody& b) {
    if (b.world_ == this) impl_->ApplySettings(b);
}

void PhysicsWorld::Teleport(RigidBody& b) {
    if (b.world_ != this) return;
    Flush();
    if (!b.built_) return;
    Impl& impl = *impl_;
    const Transform& transform = b.GetTransform();
    Pose pose = ObjectPose(transform);
    btTransform to = ToBtPose(Compose(pose, {b.comPosition_, b.comRotation_}));
    if (b.isKinematic_) {
        b.body_->setWorldTransform(to);
        b.body_->setInterpolationWorldTransform(to);
    } else {
        b.body_->setCenterOfMassTransform(to);
    }
    b.body_->activate(true);
    impl.world.updateSingleAabb(b.body_.get());
    impl.MoveParts(b, pose, true);
    b.syncedMatrix_ = transform.LocalToWorld();
}

void PhysicsWorld::Flush() {
    if (!impl_->stepping) impl_->Flush();
}

void PhysicsWorld::OnPhysicsStep(World&, float stepSeconds) {
    Impl& impl = *impl_;
    impl.ScanColliders();
    impl.Flush();
    impl.SyncStatics();
    impl.Flush();
    impl.SyncBodies(true, stepSeconds);
    impl.events.clear();
    impl.points.clear();
    impl.stepping = true;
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

std::optional<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction)) return std::nullopt;
    Flush();
    Impl::RayTester tester(ray.origin, direction, maxDistance, mask, triggers == TriggerQuery::Collide,
                           nullptr);
    impl_->RunRay(tester);
    return tester.nearest;
}

int PhysicsWorld::CastRayAll(const Ray& ray, float maxDistance, LayerMask mask, TriggerQuery triggers,
                             std::vector<RaycastHit>& hits) {
    hits.clear();
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction)) return 0;
    Flush();
    Impl::RayTester tester(ray.origin, direction, maxDistance, mask, triggers == TriggerQuery::Collide,
                           &hits);
    impl_->RunRay(tester);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                   LayerMask mask, TriggerQuery triggers) {
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction) || !(radius >= 0)) return std::nullopt;
    Flush();
    btSphereShape ball(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + direction * maxDistance));
    Impl::SweepTester tester(mask, triggers == TriggerQuery::Collide);
    impl_->world.convexSweepTest(&ball, from, to, tester);
    if (!tester.collider) return std::nullopt;
    RaycastHit hit;
    hit.distance = tester.m_closestHitFraction * maxDistance;
    hit.point = tester.point;
    hit.normal = glm::normalize(tester.normal);
    hit.collider = tester.collider;
    hit.rigidBody = tester.collider->body_;
    return hit;
}

int PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, TriggerQuery triggers,
                                std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!(radius >= 0)) return 0;
    Flush();
    Impl::OverlapTester tester(centre, radius, mask, triggers == TriggerQuery::Collide, colliders);
    impl_->broadphase.aabbTest(ToBt(centre - Vec3{radius}), ToBt(centre + Vec3{radius}), tester);
    return static_cast<int>(colliders.size());
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

}  // namespace engine
