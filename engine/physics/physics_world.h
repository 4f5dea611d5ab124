#pragma once
// PhysicsWorld: the world module that runs rigid-body physics on Bullet. Each physics step it
// pushes moved colliders and kinematic targets into the simulation, steps it once by exactly the
// step length, writes dynamic bodies' poses back to their transforms, and then delivers trigger
// and collision messages from the step's set of touching pairs.
//
// Messages go to the active, enabled behaviours of each collider's object and, when the collider
// belongs to a rigid body on an ancestor, of the body's object too: first to the side that joined
// the simulation first, then to the other. They run after the step, never inside Bullet; a
// handler may destroy objects (messages to objects gone by then are dropped). A collider that is
// disabled or destroyed while touching gets no exit message. Touching means within 5 mm, judged
// from the step's own contacts, so points Bullet keeps after a separation do not delay an exit.
//
// Kinematic bodies pair with static colliders (Bullet's default filter would not), and layers
// that ignore each other never pair; trigger colliders, and concave mesh colliders on kinematic
// bodies, are separate Bullet objects that follow their body.
//
// Colliders on child objects of a body follow their objects as each step finds them. For a
// kinematic body (a robot of many animated boxes) each step only reads its object tree; the
// body's Bullet shape takes the new poses when a query, a contact or a pose request comes to it,
// so queries and contacts see what they saw before, and an animated body nothing comes near
// costs little.

#include <memory>
#include <optional>
#include <vector>

#include "engine/loop/world_module.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Joint;
class RigidBody;

class PhysicsWorld final : public WorldModule {
public:
    /// Registers the active colliders and bodies already in the running world's scene.
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(World& world, float stepSeconds) override;
    void OnAfterPhysicsStep(World& world) override;

    /// m/s², (0, -9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    /// Pushes transforms moved by code into the simulation now (steps do this by themselves).
    void SyncTransforms();

    /// Nearest hit within maxDistance (`ray.direction` need not be unit length).
    std::optional<RaycastHit> CastRay(const Ray& ray, float maxDistance, LayerMask mask,
                                      TriggerQuery triggers);
    /// Every collider the ray meets within maxDistance, nearest first; returns the count.
    int CastRayAll(const Ray& ray, float maxDistance, LayerMask mask, TriggerQuery triggers,
                   std::vector<RaycastHit>& hits);
    /// First collider met by a ball of `radius` swept along the ray; colliders it overlaps at the
    /// start are passed through.
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask,
                                         TriggerQuery triggers);
    /// Colliders within `radius` of `centre`; returns the count.
    int OverlapSphere(Vec3 centre, float radius, LayerMask mask, TriggerQuery triggers,
                      std::vector<Collider*>& colliders);

    int ColliderCount() const;
    int BodyCount() const;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    /// The collider's kind changed (trigger flag): it is placed again.
    void Replace(Collider& collider);
    void MarkShapeDirty(Collider& collider);
    /// World pose of the collider's shape frame in the simulation; false when it has none yet.
    bool PhysicsPose(const Collider& collider, Vec3& position, Quat& rotation) const;

    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    /// Mass, kinematic flag or colliders changed: the Bullet body is rebuilt before the next use.
    void MarkBodyRebuild(RigidBody& body);
    /// Gravity, drag or constraints changed.
    void ApplySettings(RigidBody& body);
    /// The body's transform was set by code: the simulation follows now.
    void Teleport(RigidBody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    /// The joint's settings changed: its constraint is made again at the next step.
    void DropConstraint(Joint& joint);
    /// Applies pending structure changes (new, removed or changed colliders and bodies).
    void Flush();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
