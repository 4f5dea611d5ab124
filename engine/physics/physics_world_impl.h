#pragma once
// The private state of PhysicsWorld, shared by its sources, each with one job:
//   physics_world.cpp      the module: what a step does, in which order;
//   physics_placement.cpp  colliders and bodies into Bullet objects (registration, layers);
//   physics_bodies.cpp     building Bullet bodies, pushes, per-step pose sync and write-back;
//   physics_contacts.cpp   the step's touching pairs and their trigger and collision messages;
//   physics_queries.cpp    ray casts, sphere casts and overlaps.
//   physics_world_joints.cpp  joints' constraints following their bodies.
// Only these sources include it.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/ray.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/capsule_box_collision.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/followed_children.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

class Behaviour;
class Joint;

// The compound shape of a body's solids. Its box can be set from outside: the box of a followed
// body's solids is known before the compound takes their poses (FollowedChildren).
class BodyCompound final : public btCompoundShape {
public:
    using btCompoundShape::btCompoundShape;
    void SetLocalBounds(const btVector3& min, const btVector3& max) {
        m_localAabbMin = min;
        m_localAabbMax = max;
    }
};

struct PhysicsWorld::Impl {
    // What a Bullet object stands for (its user index); the user pointer is the Collider or
    // RigidBody.
    enum ObjectKind : int {
        kStaticObject = 1,  // a static collider
        kBodyObject = 2,    // a rigid body with its solid colliders
        kPartObject = 3,    // a trigger or concave collider following a body
    };

    // Points further apart than this do not count as touching: Bullet keeps points of a pair for
    // a while after the shapes separate.
    static constexpr float kTouchSlop = 0.005f;
    // Bullet wants a finite ray.
    static constexpr float kRayLengthCap = 1e5f;
    // Broadphase boxes are this much bigger than their shapes, so slow movers re-pair less often.
    static constexpr float kBroadphaseMargin = 0.2f;
    static constexpr float kMinMass = 1e-4f;
    static constexpr float kSleepLinear = 0.05f;
    static constexpr float kSleepAngular = 0.05f;

    // ---- poses ---------------------------------------------------------------------------------

    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
    };

    static Pose Compose(const Pose& a, const Pose& b) {
        return {a.position + a.rotation * b.position, a.rotation * b.rotation};
    }
    static Pose Invert(const Pose& p) {
        Quat inverse = glm::conjugate(p.rotation);
        return {inverse * -p.position, inverse};
    }
    static Pose ObjectPose(const Transform& transform) {
        return {transform.Position(), transform.Rotation()};
    }
    static btTransform ToBtPose(const Pose& pose) { return ToBt(pose.position, pose.rotation); }
    static Pose FromBtPose(const btTransform& t) {
        return {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
    }
    // World pose of the shape frame of a body's solid, from the body's pose in the simulation.
    static btTransform SolidPose(const RigidBody& body, const btTransform& bodyPose, int index) {
        return body.compound_ ? bodyPose * body.compound_->getChildTransform(index) : bodyPose;
    }
    // Calls visit(collider, world pose of its shape frame) for each collider a Bullet object
    // stands for: its own collider, or every solid of its body.
    template <class Visit>
    static void ForEachCollider(const btCollisionObject& object, Visit&& visit) {
        switch (object.getUserIndex()) {
            case kStaticObject:
            case kPartObject:
                visit(*static_cast<Collider*>(object.getUserPointer()), object.getWorldTransform());
                break;
            case kBodyObject: {
                auto& body = *static_cast<RigidBody*>(object.getUserPointer());
                Settle(body);
                for (size_t i = 0; i < body.solids_.size(); ++i)
                    visit(*body.solids_[i], SolidPose(body, object.getWorldTransform(), static_cast<int>(i)));
                break;
            }
            default:
                break;
        }
    }
    static Vec3 AbsScale(const Transform& transform) { return glm::abs(transform.LossyScale()); }
    static uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

    // ---- Bullet hooks (physics_contacts.cpp) ---------------------------------------------------

    // Bullet calls this once per step, after finding the contacts and before solving them: the
    // moment to read the touching pairs (with the velocities they met at) and to drop points
    // between compound children whose layers do not collide.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, Impl& impl)
            : btCollisionDispatcher(configuration), impl_(impl) {}
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                       btDispatcher* dispatcher) override;

    private:
        Impl& impl_;
    };

    struct PairFilter final : btOverlapFilterCallback {
        explicit PairFilter(const Impl& impl) : impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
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

    // What a query takes: colliders on layers in the mask, triggers only when asked for.
    struct QueryFilter {
        LayerMask mask;
        bool triggers;
        bool Accepts(const Collider& c) const {
            return (triggers || !c.isTrigger_) && mask.Contains(c.Owner().Layer());
        }
    };
    // Query callbacks (physics_queries.cpp).
    template <class Callback>
    struct ColliderVisitor;
    struct RayTester;
    struct SweepTester;
    struct OverlapTester;

    // ---- state ---------------------------------------------------------------------------------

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
    std::vector<Joint*> joints;
    // The colliders each step checks one by one (all but those in a body's FollowedChildren), and
    // the static ones among them; made again after a collider changed its role.
    std::vector<Collider*> scanned;
    std::vector<Collider*> statics;
    bool scannedOutdated = true;
    // Scratch of the check of followed bodies: which joints a live child vouches for.
    std::vector<char> confirmed;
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

    Impl();

    // ---- layers and placing (physics_placement.cpp) --------------------------------------------

    // Removes `item` from a registration list in constant time, keeping each one's index_ right.
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T& item) {
        T* last = list.back();
        list[item.index_] = last;
        last->index_ = item.index_;
        list.pop_back();
        item.index_ = -1;
    }

    bool LayersCollide(uint32_t a, uint32_t b) const {
        while (a) {
            int layer = __builtin_ctz(a);
            if (collides[layer] & b) return true;
            a &= a - 1;
        }
        return false;
    }
    bool ReadLayers();
    void RefreshAllProxies();
    static uint32_t BodyLayers(const RigidBody& body);

    RigidBody* FindBody(const Collider& collider) const;
    void QueuePlacing(Collider& c);
    void QueueRebuild(RigidBody& body);
    void AddObject(btCollisionObject& object);
    // Builds the collider's Bullet shape for its current scale and use, if it has to change.
    bool EnsureShape(Collider& c, bool convexRequired);
    std::unique_ptr<btCollisionObject> MakeObject(Collider& c, ObjectKind kind, const RigidBody* body);
    void Place(Collider& c);
    void Unplace(Collider& c);
    void CollectColliders(RigidBody& body);
    void Flush();
    // Notices colliders moved to another parent or layer, or with changed data, since the last step.
    void ScanColliders();
    void ScanCollider(Collider& c);
    void RefreshScanned();
    // Wakes the bodies near an object, so they notice it moving or going away.
    void WakeAround(const btCollisionObject& object);

    // ---- bodies and poses (physics_bodies.cpp) -------------------------------------------------

    // The object's pose as the simulation has it.
    static Pose SimulatedObjectPose(const RigidBody& body);
    // From the body object's unscaled frame to the frame its children hang in (its scale, and any
    // skew its parents give it).
    static Mat3 ChildFrame(const RigidBody& body);
    // The collider's shape frame relative to the body object's unscaled frame.
    static Pose RelativePose(const Collider& collider, const RigidBody& body);
    static Pose RelativePose(const Collider& collider, const RigidBody& body, const Mat3& childFrame);
    void Build(RigidBody& b);
    void ApplySettings(RigidBody& b);
    void ApplyDamping(RigidBody& b, float step);
    // Parts (triggers and concave shapes) follow the body's object pose.
    void MoveParts(RigidBody& b, const Pose& objectPose, bool updateBounds);
    void ApplyPushes(RigidBody& b);
    // Relative poses recomputed every step wobble in the last bits: such changes are not passed on.
    static bool SamePose(const Pose& a, Vec3 position, Quat rotation);
    // Takes the collider's pose against its body anew; true when it moved.
    static bool TakeRelativePose(Collider& c, const RigidBody& b, const Mat3& childFrame);
    // Solids and parts on child objects may move against the body (animation). Returns true when
    // a part moved.
    bool FollowChildren(RigidBody& b);
    void Teleport(RigidBody& b);
    void SyncStatics();
    // Pushes moved transforms and, in a step, kinematic targets and pushes into the simulation.
    void SyncBodies(bool inStep, float step);
    // Dynamic bodies that moved and kinematic bodies that were moved pass their pose to their
    // transforms, parents before children so that a child's world pose is not overwritten.
    void WriteBack();

    // ---- joints (physics_world_joints.cpp) ----------------------------------------------------

    bool InSimulation(const RigidBody* body) const;
    // Makes the constraints of joints whose bodies are both in the simulation, and makes again
    // those whose body was rebuilt with another centre of mass.
    void UpdateJoints();
    void Connect(Joint& joint, RigidBody& a, RigidBody& b);
    void Disconnect(Joint& joint);
    // Before the body's Bullet body goes: no constraint may keep pointing at it.
    void DropJoints(const RigidBody& body);

    // ---- followed children (physics_follow.cpp) ------------------------------------------------

    // Makes the body's FollowedChildren when it is one to follow that way (after a build).
    void MakeFollowed(RigidBody& b);
    void DropFollowed(RigidBody& b);
    // False when an object between the body and its solids has another parent or a solid's object
    // another layer since the table was made.
    bool FollowedUnchanged(RigidBody& b);
    // Reads this step's local poses into the table; true when any changed.
    static bool ReadFollowed(RigidBody& b);
    // This step's poses, and the compound's box around the solids they put where.
    static void RecordFollowed(RigidBody& b);
    // The pose of a solid in the body object's unscaled frame, from what the last step read.
    static Pose FollowedPose(const FollowedChildren& f, const FollowedChildren::Solid& s);
    // Gives the compound the poses the steps have read; whatever reads the body's children
    // (queries, contacts, poses) calls it first.
    static void Settle(RigidBody& b);
    static void SettlePairs(btOverlappingPairCache& pairs);

    // ---- contacts and messages (physics_contacts.cpp) ------------------------------------------

    // The collider a Bullet object (and compound child index) stands for.
    static Collider* Resolve(const btCollisionObject* object, int index);
    static Vec3 VelocityOf(const btCollisionObject* object);
    static bool IsMixed(const btCollisionObject* object);
    void CollectContacts();
    void Began(const TouchingPair& pair);
    void Ended(const KnownPair& pair);
    static bool Current(const Ref<Collider>& ref, uint32_t id);
    void CollectTargets(const Collider& self);
    // Sends one side of an event; false once either collider is gone.
    template <class Send>
    bool SendTo(const Ref<Collider>& self, uint32_t selfId, const Ref<Collider>& other, uint32_t otherId,
                Send&& send);
    void Deliver();

    // ---- queries (physics_queries.cpp) ---------------------------------------------------------

    void RunRay(RayTester& tester);
    // Unit direction and a finite length; false for a ray that cannot hit anything.
    static bool PrepareRay(const Ray& ray, float& maxDistance, Vec3& direction);
};

}  // namespace engine
