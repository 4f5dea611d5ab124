/*
 * Holds a joint's settings and registers it with the physics world while it is active. A setter
 * does not edit a live constraint: it clears hasFrameB_ and has the world drop the constraint.
 * While world_ is null, setters change only the joint's own fields.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->Unregister(*this);
}

void Joint::SetConnectedBody(Ref<RigidBody> body) {
    connectedBody_ = body;
    hasFrameB_ = false;
    MarkChanged();
}

void Joint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    hasFrameB_ = false;
    MarkChanged();
}

void Joint::SetAxis(Vec3 axis) {
    axis_ = axis;
    hasFrameB_ = false;
    MarkChanged();
}

void Joint::MarkChanged() {
    if (world_) world_->DropConstraint(*this);
}

void Joint::Reflect(Fields& fields) {
    fields("connectedBody", connectedBody_);
    fields("anchor", anchor_);
    fields("axis", axis_);
}

void Joint::OnActivate() {
    World* world = GetWorld();
    // Without a world or a PhysicsWorld module the joint silently stays unregistered.
    if (PhysicsWorld* physics = world ? world->FindModule<PhysicsWorld>() : nullptr) physics->Register(*this);
}

void Joint::OnDeactivate() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
