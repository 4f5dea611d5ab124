#pragma once
// Collider: the shape of a scene object for contacts, triggers and ray casts. A collider without a
// rigid body on its object or an ancestor is static; with one, it moves with that body (the
// body's solid colliders form one shape). The transform's lossy scale applies to the shape.
// Colliders take part in physics while active and enabled, in a world with a PhysicsWorld module.

#include <limits>
#include <memory>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEntered/Exited) and pushes nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's own space (scaled with the object).
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// The layer of the collider's scene object.
    int Layer() const;
    /// The body this collider moves with: the nearest active body on its object or an ancestor.
    RigidBody* AttachedRigidBody() const { return body_; }

    /// World-space box around the shape.
    Bounds GetBounds() const;
    /// The point of the shape nearest to `point`; `point` itself when it is inside. Mesh
    /// colliders answer with the nearest point of their surface (inside counts for convex ones).
    Vec3 ClosestPoint(Vec3 point) const;
    /// This collider alone against a ray; a ray that starts inside the shape does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;

    void Reflect(Fields& fields) override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    Collider();

    struct LocalHit {
        float distance = 0;
        Vec3 normal{0.0f};
        int triangle = -1;
        Vec2 uv{0.0f};
    };

    // The shape frame: origin at ShapeOffset() in the object, the object's rotation, the object's
    // lossy scale already applied to the dimensions.

    /// Takes the absolute lossy scale into the scaled dimensions used by everything below.
    virtual void ApplyScale(Vec3 scale) const = 0;
    /// A Bullet shape of the scaled dimensions; `convexRequired` for a dynamic body. Null: no shape.
    virtual std::unique_ptr<btCollisionShape> CreateShape(bool convexRequired) const = 0;
    /// `direction` is a unit vector; false when the ray misses within maxDistance or starts inside.
    virtual bool RaycastLocal(Vec3 origin, Vec3 direction, float maxDistance, LocalHit& hit) const = 0;
    virtual Vec3 ClosestPointLocal(Vec3 point) const = 0;
    virtual Bounds LocalBounds() const = 0;
    /// Concave shapes cannot be part of a moving body's shape; on a body they get their own object.
    virtual bool IsConcave() const { return false; }
    /// Where the shape frame sits in the object's own space.
    virtual Vec3 ShapeOffset() const { return center_; }
    /// True when data the shape was built from changed behind the collider's back (mesh edits).
    virtual bool ShapeOutdated() const { return false; }
    /// True when ShapeOutdated can ever turn true (the shape is built from outside data: a mesh).
    virtual bool HasOutsideShapeData() const { return false; }
    /// A dimension changed: the physics shape is rebuilt before the next step or query.
    void ShapeChanged();

    Vec3 center_{0.0f};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    /// World pose of the shape frame as physics knows it (from the transform when unregistered),
    /// with the scaled dimensions up to date.
    void ShapePose(Vec3& position, Quat& rotation) const;

    PhysicsWorld* world_ = nullptr;  // set while registered
    uint32_t id_ = 0;                // new at every registration
    int index_ = -1;                 // slot in the world's collider list
    RigidBody* body_ = nullptr;
    bool placed_ = false;  // in the Bullet world (static, part or solid)
    bool needsPlacing_ = false;
    bool shapeDirty_ = true;
    bool shapeConvex_ = false;
    int childIndex_ = -1;    // among the body's solid colliders
    bool followed_ = false;  // in its body's FollowedChildren, which the steps check instead
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders and parts (triggers, concave shapes)
    Mat4 syncedMatrix_{0.0f};
    Vec3 builtScale_{-1.0f};
    int syncedLayer_ = -1;
    const SceneObject* syncedParent_ = nullptr;
    // Shape frame relative to the body object's unscaled frame (solids and parts on a body).
    Vec3 relPosition_{0.0f};
    Quat relRotation_{1, 0, 0, 0};
};

}  // namespace engine
