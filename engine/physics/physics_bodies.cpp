/*
 * Builds Bullet rigid bodies from RigidBody components and keeps them in step with the scene
 * transforms. Build() makes shape, mass and pose; SyncBodies() then carries transform changes,
 * move targets and pushes into Bullet, and WriteBack() carries simulated poses out again. Bullet
 * places a body by its centre of mass, so body poses are converted through comPosition_ and
 * comRotation_. A transform that differs from syncedMatrix_ was moved by code. Solids form the
 * body's own shape, while parts are separate collision objects that MoveParts() carries along.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        ++depth;
    return depth;
}

}  // namespace

// Bullet's transform is object × com, so the object's pose is that transform × com⁻¹. With the
// centre of mass 1 m above the object's origin and no rotation, a body at height 5 gives an object
// at height 4.
PhysicsWorld::Impl::Pose PhysicsWorld::Impl::SimulatedObjectPose(const RigidBody& body) {
    Pose com{body.comPosition_, body.comRotation_};
    return Compose(FromBtPose(body.body_->getWorldTransform()), Invert(com));
}

// Transposing a rotation inverts it, so this strips the body's rotation from its matrix and leaves
// its scale (and any shear from its parents) in the body's own axes. Bullet poses carry no scale,
// so child offsets must be multiplied by it.
Mat3 PhysicsWorld::Impl::ChildFrame(const RigidBody& body) {
    const Transform& transform = body.GetTransform();
    return glm::transpose(glm::mat3_cast(transform.Rotation())) * Mat3(transform.LocalToWorld());
}

PhysicsWorld::Impl::Pose PhysicsWorld::Impl::RelativePose(const Collider& collider, const RigidBody& body) {
    return RelativePose(collider, body, ChildFrame(body));
}

PhysicsWorld::Impl::Pose PhysicsWorld::Impl::RelativePose(const Collider& collider, const RigidBody& body,
                                                          const Mat3& childFrame) {
    // Composed from the local poses up to the body: no world pose below the body is needed, so an
    // animated subtree is not brought up to date (and marked out of date again) every step.
    const Transform& top = body.GetTransform();
    // Starts from the offset in the collider's own space and applies scale, rotation and
    // translation of each level below the body; the body's own scale comes last, through
    // childFrame. Offset (1, 0, 0) on a child at (0, 2, 0) with scale 3 gives (3, 2, 0), and under
    // a body of scale 2 it gives (6, 4, 0). A collider on the body's own object skips the loop.
    Vec3 position = collider.ShapeOffset();
    Quat rotation{1, 0, 0, 0};
    for (const Transform* t = &collider.GetTransform(); t != &top; t = t->Parent()) {
        if (!t) {
            // Moved out from under the body since the last scan: it is placed again at the next.
            const Transform& own = collider.GetTransform();
            return Compose(Invert(ObjectPose(top)),
                           {own.TransformPoint(collider.ShapeOffset()), own.Rotation()});
        }
        Quat local = t->LocalRotation();
        position = t->LocalPosition() + local * (t->LocalScale() * position);
        rotation = local * rotation;
    }
    return {childFrame * position, glm::normalize(rotation)};
}

// A rebuild refits the same btRigidBody. It leaves the world while shape, mass and flags change,
// because Bullet files a body as static or dynamic when it is added.
void PhysicsWorld::Impl::Build(RigidBody& b) {
    b.needsBuild_ = false;
    DropFollowed(b);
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

    // The body still points at the old compound until setCollisionShape(), so it is kept alive
    // here and freed near the end.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound_);
    btCollisionShape* shape = &emptyShape;
    Pose com;
    btVector3 inertia(0, 0, 0);
    // Bullet takes mass 0 to mean immovable, so a dynamic body gets at least kMinMass.
    float mass = std::max(b.mass_, kMinMass);
    size_t count = b.solids_.size();
    // A lone solid needs no compound: its pose takes the role of the centre of mass, which puts
    // Bullet's body frame on the collider.
    if (count == 1) {
        Collider& c = *b.solids_.front();
        shape = c.shape_.get();
        com = {c.relPosition_, c.relRotation_};
        c.childIndex_ = 0;
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
    } else if (count > 1) {
        // A tree of the children's boxes pays off for contacts of a large compound, but animation
        // moves a kinematic body's children every step and each move would update that tree.
        b.compound_ = std::make_unique<BodyCompound>(dynamic && count > 8, static_cast<int>(count));
        std::vector<btScalar> masses;
        masses.reserve(count);
        btScalar total = 0;
        for (Collider* c : b.solids_) {
            b.compound_->addChildShape(ToBt(c->relPosition_, c->relRotation_), c->shape_.get());
            Vec3 e = c->LocalBounds().extents;
            // Extents are half sizes: a unit cube gives 8 × 0.5³ = 1. The floor keeps flat shapes
            // from weighing nothing, which could make total 0 and break the division below.
            masses.push_back(std::max(8 * e.x * e.y * e.z, 1e-6f));
            total += masses.back();
        }
        if (dynamic) {
            // Centre of mass and principal axes from the children, weighted by their volume.
            btTransform principal;
            btVector3 principalInertia;
            b.compound_->calculatePrincipalAxisTransform(masses.data(), principal, principalInertia);
            // Moves the children into the principal frame, so that the compound's origin is the
            // centre of mass, as Bullet requires; com keeps the reverse shift.
            btTransform toPrincipal = principal.inverse();
            for (int i = 0; i < static_cast<int>(count); ++i) {
                b.compound_->updateChildTransform(i, toPrincipal * b.compound_->getChildTransform(i), false);
            }
            b.compound_->recalculateLocalAabb();
            com = FromBtPose(principal);
            // The inertia was computed with the box volumes as masses, and inertia grows linearly
            // with mass: two unit cubes total 2, so a 10 kg body scales it by 5.
            inertia = principalInertia * (mass / total);
        }
        shape = b.compound_.get();
    } else if (dynamic) {
        // A solid ball has 2/5·m·r², and with r = 0.5 that is 0.1·m. With zero inertia Bullet
        // would not let torques turn the body.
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
    // Has to follow setMassProps(), which sets the static flag when the mass is 0; writing the
    // prepared flags clears it again and leaves the body marked as kinematic instead.
    rb.setCollisionFlags(flags);
    rb.setUserIndex3(static_cast<int>(BodyLayers(b)));

    const Transform& transform = b.GetTransform();
    Pose objectPose = ObjectPose(transform);
    btTransform pose = ToBtPose(Compose(objectPose, com));
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
    // Comes after setMassProps() because Bullet stores gravity as a force, acceleration × current
    // mass.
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
    MakeFollowed(b);
}

void PhysicsWorld::Impl::ApplySettings(RigidBody& b) {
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
    rb.setLinearFactor(
        btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    rb.setAngularFactor(
        btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    if (b.useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    b.dampingStep_ = -1;
}

void PhysicsWorld::Impl::ApplyDamping(RigidBody& b, float step) {
    // The result depends on step and drag, so it is kept until the step changes or ApplySettings()
    // resets dampingStep_ to -1; a new drag value needs that reset to take effect.
    if (b.dampingStep_ == step) return;
    b.dampingStep_ = step;
    // Bullet scales velocities by (1 - d)^step; pick d so that this is 1 / (1 + drag × step).
    auto bulletDamping = [step](float drag) {
        if (drag <= 0 || step <= 0) return 0.0f;
        // Drag 1 with step 0.02: 1 / 1.02 ≈ 0.980, raised to 1 / 0.02 = 50, gives 0.372, so d ≈
        // 0.628. Over one step Bullet then applies 0.372^0.02 ≈ 0.980, as wanted.
        return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
    };
    b.body_->setDamping(bulletDamping(b.drag_), bulletDamping(b.angularDrag_));
}

// Takes the object's pose, not the centre of mass. SyncBodies() passes updateBounds as false
// inside a step, where Bullet refreshes the boxes itself.
void PhysicsWorld::Impl::MoveParts(RigidBody& b, const Pose& objectPose, bool updateBounds) {
    for (Collider* c : b.parts_) {
        c->object_->setWorldTransform(ToBtPose(Compose(objectPose, {c->relPosition_, c->relRotation_})));
        c->object_->forceActivationState(ACTIVE_TAG);
        if (updateBounds) world.updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::Impl::ApplyPushes(RigidBody& b) {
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
            // A vector times the matrix applies its transpose, which brings α into body axes,
            // where the inertia is a plain diagonal; basis then turns the torque back. Unrotated,
            // inertia (1, 2, 3) and α (0, 4, 0) give torque (0, 8, 0).
            btVector3 localAlpha = ToBt(b.angularAcceleration_) * basis;
            btVector3 inertia = rb.getLocalInertia();
            rb.applyTorque(basis * (localAlpha * inertia));
        }
        rb.applyCentralImpulse(ToBt(b.impulse_));
        rb.applyTorqueImpulse(ToBt(b.torqueImpulse_));
        // Setting a velocity bypasses the axis factors that the force and impulse calls apply, so
        // frozen axes are masked here by hand.
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.velocityChange_) * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() +
                              ToBt(b.angularVelocityChange_) * rb.getAngularFactor());
        rb.activate(true);
    }
    b.force_ = b.torque_ = b.impulse_ = b.torqueImpulse_ = Vec3{0.0f};
    b.velocityChange_ = b.angularVelocityChange_ = b.angularAcceleration_ = Vec3{0.0f};
}

bool PhysicsWorld::Impl::SamePose(const Pose& a, Vec3 position, Quat rotation) {
    constexpr float kPositionTolerance = 1e-4f;
    constexpr float kRotationTolerance = 1e-7f;
    Vec3 d = a.position - position;
    // A shift of 0.05 mm counts as unmoved, one of 0.2 mm does not. q and -q are the same
    // rotation, hence the absolute value; the rotation limit lies near 0.05 degrees.
    return glm::dot(d, d) <= kPositionTolerance * kPositionTolerance &&
           std::abs(glm::dot(a.rotation, rotation)) >= 1 - kRotationTolerance;
}

// The stored pose is replaced only when the tolerance is exceeded, so slow drift is measured from
// the last accepted pose and adds up until it is taken.
bool PhysicsWorld::Impl::TakeRelativePose(Collider& c, const RigidBody& b, const Mat3& childFrame) {
    Pose relative = RelativePose(c, b, childFrame);
    if (SamePose(relative, c.relPosition_, c.relRotation_)) return false;
    c.relPosition_ = relative.position;
    c.relRotation_ = relative.rotation;
    return true;
}

// True means that parts need a MoveParts() call, which is left to the caller because the body
// itself may still move.
bool PhysicsWorld::Impl::FollowChildren(RigidBody& b) {
    if (b.followed_) return false;  // taken while the colliders were scanned
    const Mat3 childFrame = ChildFrame(b);
    bool compoundChanged = false;
    for (Collider* c : b.solids_) {
        if (&c->Owner() == &b.Owner() || !TakeRelativePose(*c, b, childFrame)) continue;
        Pose relative{c->relPosition_, c->relRotation_};
        if (!b.compound_ && b.isKinematic_) {
            // A lone solid is the body's frame: the body follows it, the object stays.
            Pose objectPose = SimulatedObjectPose(b);
            // objectPose had to be worked out before these two lines, because
            // SimulatedObjectPose() reads the com pose that they overwrite.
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
            // Build() took the poses of all colliders afresh and may have erased entries from
            // solids_, so the loop must not go on.
            return true;
        }
        b.compound_->updateChildTransform(c->childIndex_, ToBt(relative.position, relative.rotation), false);
        compoundChanged = true;
    }
    if (compoundChanged) {
        b.compound_->recalculateLocalAabb();
        b.body_->activate(true);
    }
    bool partsMoved = false;
    for (Collider* c : b.parts_) {
        if (&c->Owner() != &b.Owner() && TakeRelativePose(*c, b, childFrame)) partsMoved = true;
    }
    return partsMoved;
}

void PhysicsWorld::Impl::Teleport(RigidBody& b) {
    const Transform& transform = b.GetTransform();
    Pose pose = ObjectPose(transform);
    btTransform to = ToBtPose(Compose(pose, {b.comPosition_, b.comRotation_}));
    // Bullet derives a kinematic body's velocity from the difference between the two transforms,
    // so both are set and the jump adds none.
    if (b.isKinematic_) {
        b.body_->setWorldTransform(to);
        b.body_->setInterpolationWorldTransform(to);
    } else {
        b.body_->setCenterOfMassTransform(to);
    }
    b.body_->activate(true);
    world.updateSingleAabb(b.body_.get());
    MoveParts(b, pose, true);
    b.syncedMatrix_ = transform.LocalToWorld();
}
void PhysicsWorld::Impl::SyncStatics() {
    RefreshScanned();
    for (Collider* c : statics) {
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
        // Bodies resting at the old place must wake or they would sleep on in mid-air; the second
        // call covers the new place.
        WakeAround(*c->object_);
        c->object_->setWorldTransform(ToBt(transform.TransformPoint(c->ShapeOffset()), transform.Rotation()));
        world.updateSingleAabb(c->object_.get());
        WakeAround(*c->object_);
    }
}

void PhysicsWorld::Impl::SyncBodies(bool inStep, float step) {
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
        // Targets set between steps wait for the next step; a sync outside one leaves them
        // pending.
        bool hasTarget = inStep && (b.moveTarget_ || b.turnTarget_);
        if (hasTarget) {
            Pose com{b.comPosition_, b.comRotation_};
            Pose target;
            if (moved || !b.moveTarget_ || !b.turnTarget_) {
                Pose start = moved ? ObjectPose(transform) : SimulatedObjectPose(b);
                if (moved) {
                    // Jumps to the new start first, so that only the way from there to the target
                    // becomes velocity. Moved by code to x = 5 with target 5.1 and a step of 0.02
                    // s, a kinematic body gets 5 m/s.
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

void PhysicsWorld::Impl::WriteBack() {
    writes.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        RigidBody& b = *bodies[i];
        if (!b.built_) continue;
        // Sleeping dynamic bodies are left out unless a target moved them; kinematic ones are
        // written only when SyncBodies() gave them a target pose.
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
    // Setting a parent's pose carries its children along, so parents go first: a child written
    // before a parent that then moves 1 m would end up 1 m off.
    if (nested && !std::is_sorted(writes.begin(), writes.end())) std::sort(writes.begin(), writes.end());
    for (const Write& w : writes)
        w.body->GetTransform().SetPose(w.body->writePosition_, w.body->writeRotation_);
    for (const Write& w : writes) {
        RigidBody& b = *w.body;
        // Read back after all poses are set, so that SyncBodies() finds no difference and these
        // writes do not look like moves by code.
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

// ---- PhysicsWorld: bodies ---------------------------------------------------------------------------

void PhysicsWorld::ApplySettings(RigidBody& b) {
    if (b.world_ == this) impl_->ApplySettings(b);
}

void PhysicsWorld::Teleport(RigidBody& b) {
    if (b.world_ != this) return;
    // built_ is read after Flush(), so the test sees the state that call leaves.
    Flush();
    if (b.built_) impl_->Teleport(b);
}

}  // namespace engine
