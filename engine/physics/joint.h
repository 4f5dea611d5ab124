#pragma once
// Joint: ties the rigid body on its object to `connectedBody` at `anchor` (a point in this
// object's local frame), about `axis` (local too). The physics world makes the Bullet constraint
// once both bodies are in the simulation and drops it when either leaves; the two joined bodies
// do not collide with each other. The connected body's side of the joint is where the anchor lay
// when the joint was first made, so a ragdoll keeps the pose it was built in as its rest pose.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/rigid_body.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;

class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> ConnectedBody() const { return connectedBody_; }
    void SetConnectedBody(Ref<RigidBody> body);
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    Vec3 Axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    /// True while the constraint is in the simulation.
    bool IsConnected() const { return constraint_ != nullptr; }

    void Reflect(Fields& fields) override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    /// The Bullet constraint between the two bodies, with the joint frames in their centre-of-mass
    /// frames (the frame's axis is its x for a cone-twist, its z for a hinge: see AxisIsX).
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;
    /// Which local axis of the joint frame `axis` becomes.
    virtual bool AxisIsX() const = 0;
    /// Limits changed: the constraint is made again at the next step.
    void MarkChanged();

private:
    friend class PhysicsWorld;

    Ref<RigidBody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};

    // ---- simulation state, kept by PhysicsWorld ----
    PhysicsWorld* world_ = nullptr;
    int index_ = -1;
    std::unique_ptr<btTypedConstraint> constraint_;
    btRigidBody* bodyA_ = nullptr;
    btRigidBody* bodyB_ = nullptr;
    // The centre-of-mass frames the constraint was made in: a rebuilt body may move its own.
    Vec3 comA_{0.0f};
    Quat comRotA_{1, 0, 0, 0};
    Vec3 comB_{0.0f};
    Quat comRotB_{1, 0, 0, 0};
    // The joint frame in the connected body's object frame, fixed when first made.
    bool hasFrameB_ = false;
    Vec3 frameBPosition_{0.0f};
    Quat frameBRotation_{1, 0, 0, 0};
};

}  // namespace engine
