/*
 * Holds a body's settings and turns gameplay calls into state the physics world works from.
 * Setters store their value and, while the body is registered, ask the world for a rebuild or just
 * for the settings to be applied again. Pushes and move targets only wait here for the next step,
 * while velocities go straight to the Bullet body once there is one. Position and rotation queries
 * convert from Bullet's frame, which sits at the centre of mass, to the object's own.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/followed_children.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody::RigidBody() = default;

// Covers destruction while still registered, so the world is not left referring to a dead body.
RigidBody::~RigidBody() {
    if (world_) world_->Unregister(*this);
}

// Mass and the kinematic flag count as structure and cost a rebuild; gravity, drag and constraints
// do not. An unregistered body has nobody to tell, so the changed field simply waits.
void RigidBody::MarkChanged(bool structure) {
    if (!world_) return;
    if (structure) {
        world_->MarkBodyRebuild(*this);
    } else {
        world_->ApplySettings(*this);
    }
}

void RigidBody::SetMass(float mass) {
    if (mass_ == mass) return;
    mass_ = mass;
    MarkChanged(true);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    MarkChanged(true);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    MarkChanged(false);
}

// A negative drag is stored as 0.
void RigidBody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    MarkChanged(false);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.0f, angularDrag);
    MarkChanged(false);
}

void RigidBody::SetConstraints(int constraints) {
    constraints_ = constraints;
    MarkChanged(false);
}

// Position bits survive both ways: with only kFreezePositionX set (1), freezing gives 57 and
// freeing gives 1 again. Freeing also clears rotation bits that were set one axis at a time.
void RigidBody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vec3 RigidBody::Velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    velocity_ = velocity;
    if (!body_) return;
    body_->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not simulated, so without this the new velocity would have no effect
    // until something else woke it.
    body_->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
    if (isKinematic_) return;
    angularVelocity_ = angularVelocity;
    if (!body_) return;
    body_->setAngularVelocity(ToBt(angularVelocity));
    body_->activate(true);
}

// The Bullet pose is the object's pose followed by the centre-of-mass offset, so the offset is
// undone here: rotation first, since the position needs it. With comPosition_ (0, 1, 0), no
// rotation and a Bullet origin of (0, 5, 0), the object is at (0, 4, 0).
Vec3 RigidBody::Position() const {
    if (!built_) return GetTransform().Position();
    btTransform pose = body_->getWorldTransform();
    Quat rotation = FromBt(pose.getRotation()) * glm::conjugate(comRotation_);
    return FromBt(pose.getOrigin()) - rotation * comPosition_;
}

Quat RigidBody::Rotation() const {
    if (!built_) return GetTransform().Rotation();
    return glm::normalize(FromBt(body_->getWorldTransform().getRotation()) * glm::conjugate(comRotation_));
}

void RigidBody::SetPosition(Vec3 position) {
    GetTransform().SetPosition(position);
    if (world_) world_->Teleport(*this);
}

void RigidBody::SetRotation(Quat rotation) {
    GetTransform().SetRotation(rotation);
    if (world_) world_->Teleport(*this);
}

// While registered this only records a target, and a second call before the step replaces the
// first. Without a world there is no step to wait for, so the transform jumps at once.
void RigidBody::MoveTo(Vec3 position) {
    if (world_) {
        moveTarget_ = position;
    } else {
        GetTransform().SetPosition(position);
    }
}

void RigidBody::TurnTo(Quat rotation) {
    if (world_) {
        turnTarget_ = glm::normalize(rotation);
    } else {
        GetTransform().SetRotation(rotation);
    }
}

// Pushes add up until the step, each kind in its own sum. They are dropped, not saved, when the
// body is kinematic or unregistered.
void RigidBody::AddLinear(Vec3 force, ForceMode mode) {
    if (isKinematic_ || !world_) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaling by mass lets this share the force sum: 3 m/s² on a 2 kg body is stored as 6
            // N. The floor is the simulation's smallest mass, so the mass cancels out even when
            // mass_ is 0.
            force_ += force * std::max(mass_, 1e-4f);
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
    hasPushes_ = true;
}

void RigidBody::AddAngular(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !world_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Unlike the linear case this keeps its own sum, because turning it into a torque
            // takes the inertia and not just the mass.
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            torqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
    hasPushes_ = true;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    AddLinear(force, mode);
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
    // The direction is fixed with the rotation at the time of the call, not at the step.
    AddLinear(Rotation() * force, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    AddAngular(torque, mode);
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddAngular(Rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    // The mass-free modes become their mass-scaled kin, since the turn depends on the inertia.
    float mass = std::max(mass_, 1e-4f);
    if (mode == ForceMode::VelocityChange) {
        force *= mass;
        mode = ForceMode::Impulse;
    } else if (mode == ForceMode::Acceleration) {
        force *= mass;
        mode = ForceMode::Force;
    }
    AddLinear(force, mode);
    // The lever arm runs from the centre of mass. A velocity change of (0, 0, 3) on a 2 kg body, 1
    // m along +X from the centre, has become the impulse (0, 0, 6) and adds the torque impulse (0,
    // -6, 0).
    AddAngular(glm::cross(position - WorldCenterOfMass(), force), mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_ || !world_) return;
    // Must come before the centre of mass and the collider lists are read, since the world
    // maintains both.
    world_->Flush();
    Vec3 com = WorldCenterOfMass();
    float distance = glm::length(com - centre);
    bool first = true;
    // The first collider replaces the centre-of-mass distance instead of competing with it, so
    // that distance counts only for a body with no colliders.
    auto consider = [&](const Collider* c) {
        float d = glm::length(c->ClosestPoint(centre) - centre);
        distance = first ? d : std::min(distance, d);
        first = false;
    };
    for (const Collider* c : solids_)
        consider(c);
    for (const Collider* c : parts_)
        consider(c);
    if (radius > 0 && distance > radius) return;
    // Falls off linearly: force 100, radius 10 and distance 4 give 60, and exactly at the radius
    // 0. The return above keeps it from going negative.
    float strength = radius > 0 ? force * (1 - distance / radius) : force;
    Vec3 from = centre - axis::Up * upwardsModifier;
    Vec3 direction = com - from;
    float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : axis::Up;
    AddLinear(direction * strength, mode);
}

// Velocities are cleared first so that the body does not resume its old motion on waking.
void RigidBody::Sleep() {
    if (!body_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (body_) body_->activate(true);
}

bool RigidBody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

Vec3 RigidBody::WorldCenterOfMass() const {
    // Before the body is built its centre of mass is not known, so the object's position stands
    // in.
    if (!built_) return GetTransform().Position();
    return FromBt(body_->getCenterOfMassPosition());
}

void RigidBody::Reflect(Fields& fields) {
    fields("mass", mass_);
    fields("isKinematic", isKinematic_);
    fields("useGravity", useGravity_);
    fields("drag", drag_);
    fields("angularDrag", angularDrag_);
    fields("constraints", constraints_);
}

// With no world or no PhysicsWorld module the body stays unregistered: pushes are ignored and
// moves act directly on the transform.
void RigidBody::OnActivate() {
    World* world = GetWorld();
    if (PhysicsWorld* physics = world ? world->FindModule<PhysicsWorld>() : nullptr) physics->Register(*this);
}

void RigidBody::OnDeactivate() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
