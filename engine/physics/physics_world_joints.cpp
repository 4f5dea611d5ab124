// Joints between bodies: their Bullet constraints follow the bodies into and out of the
// simulation.

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Exact comparison works because Connect stores plain copies of these values: an unchanged body
// matches to the last bit.
bool SameFrame(Vec3 position, Quat rotation, Vec3 otherPosition, Quat otherRotation) {
    return position == otherPosition && rotation == otherRotation;
}

}  // namespace

// The slot in bodies must hold this very body, so a stale index fails, and a broadphase handle
// exists only while the Bullet body is in the world.
bool PhysicsWorld::Impl::InSimulation(const RigidBody* body) const {
    return body && body->world_ && body->index_ >= 0 && static_cast<size_t>(body->index_) < bodies.size() &&
           bodies[body->index_] == body && body->built_ && body->body_ && body->body_->getBroadphaseHandle();
}

void PhysicsWorld::Impl::UpdateJoints() {
    for (Joint* joint : joints) {
        RigidBody* a = joint->Owner().Get<RigidBody>();
        RigidBody* b = joint->connectedBody_.Get();
        bool ready = a != b && InSimulation(a) && InSimulation(b);
        if (joint->constraint_) {
            // The pointers alone do not prove the body unchanged: the constraint's frames are
            // measured from the centre of mass, so a shifted centre also calls for a new
            // constraint.
            bool same = ready && a->body_.get() == joint->bodyA_ && b->body_.get() == joint->bodyB_ &&
                        SameFrame(a->comPosition_, a->comRotation_, joint->comA_, joint->comRotA_) &&
                        SameFrame(b->comPosition_, b->comRotation_, joint->comB_, joint->comRotB_);
            if (same) continue;
            Disconnect(*joint);
        }
        if (ready) Connect(*joint, *a, *b);
    }
}

void PhysicsWorld::Impl::Connect(Joint& joint, RigidBody& a, RigidBody& b) {
    Vec3 from = joint.AxisIsX() ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 axis = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : from;
    // The anchor is scaled into the body's unscaled frame: (0, 1, 0) at scale 2 becomes (0, 2, 0).
    // An axis of almost zero length falls back to the default one.
    Pose inA{joint.anchor_ * a.GetTransform().LossyScale(), FromToRotation(from, axis)};
    // Taken once, at the first connection, and kept through Disconnect, so a remade constraint
    // restores the original relation instead of freezing later drift. With unrotated bodies at x =
    // 1 and x = 3 and an anchor at x = 1, the joint sits at world x = 2, which is -1 for b.
    if (!joint.hasFrameB_) {
        Pose world = Compose(SimulatedObjectPose(a), inA);
        Pose inB = Compose(Invert(SimulatedObjectPose(b)), world);
        joint.frameBPosition_ = inB.position;
        joint.frameBRotation_ = inB.rotation;
        joint.hasFrameB_ = true;
    }
    Pose comA{a.comPosition_, a.comRotation_};
    Pose comB{b.comPosition_, b.comRotation_};
    // Bullet wants frames relative to the centre of mass: an anchor at y = 1 with the centre at y
    // = 0.5 becomes 0.5.
    Pose frameA = Compose(Invert(comA), inA);
    Pose frameB = Compose(Invert(comB), {joint.frameBPosition_, joint.frameBRotation_});
    joint.constraint_ = joint.MakeConstraint(*a.body_, *b.body_, ToBtPose(frameA), ToBtPose(frameB));
    // True turns off collisions between the two linked bodies.
    world.addConstraint(joint.constraint_.get(), true);
    joint.bodyA_ = a.body_.get();
    joint.bodyB_ = b.body_.get();
    joint.comA_ = comA.position;
    joint.comRotA_ = comA.rotation;
    joint.comB_ = comB.position;
    joint.comRotB_ = comB.rotation;
    a.body_->activate(true);
    b.body_->activate(true);
}

void PhysicsWorld::Impl::Disconnect(Joint& joint) {
    if (!joint.constraint_) return;
    world.removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.bodyA_ = nullptr;
    joint.bodyB_ = nullptr;
}

// Matches the pointers Connect recorded, so it must run while the body still owns its old Bullet
// body. The joints stay registered, and UpdateJoints can connect them again.
void PhysicsWorld::Impl::DropJoints(const RigidBody& body) {
    const btRigidBody* gone = body.body_.get();
    if (!gone) return;
    for (Joint* joint : joints) {
        if (joint->bodyA_ == gone || joint->bodyB_ == gone) Disconnect(*joint);
    }
}

// ---- PhysicsWorld: joints ---------------------------------------------------------------------------

void PhysicsWorld::Register(Joint& joint) {
    if (joint.world_) return;
    joint.world_ = this;
    joint.index_ = static_cast<int>(impl_->joints.size());
    impl_->joints.push_back(&joint);
}

void PhysicsWorld::Unregister(Joint& joint) {
    if (joint.world_ != this) return;
    impl_->Disconnect(joint);
    Impl::SwapRemove(impl_->joints, joint);
    joint.world_ = nullptr;
}

void PhysicsWorld::DropConstraint(Joint& joint) {
    if (joint.world_ == this) impl_->Disconnect(joint);
}

}  // namespace engine
