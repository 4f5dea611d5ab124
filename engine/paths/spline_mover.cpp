/*
 * Turns speed into arc distance at each physics step and puts the object at that distance on its
 * path. StartMoving snaps the object onto the path and sets moving_; OnPhysicsStep then advances
 * distance_, fits it to an open or closed path and hands it to Place. Both check PathUsable before
 * they dereference the path.
 */
#include "engine/paths/spline_mover.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void SplineMover::Reflect(Fields& fields) {
    fields("path", path);
    fields("speed", speed);
    fields("startOnCreate", startOnCreate);
    fields("faceTangent", faceTangent);
}

void SplineMover::OnCreate() {
    if (startOnCreate) StartMoving();
}

bool SplineMover::PathUsable() {
    const SplinePath* target = path.Get();
    if (target && target->IsValid()) return true;
    if (!warnedInvalid_) {
        // Never cleared again, so a path that is repaired and breaks once more is not reported a
        // second time.
        warnedInvalid_ = true;
        Log::Warning(
            "SplineMover on \"{}\": {}; it stays where it is", Owner().Name(),
            target ? "its path has fewer than 2 points or a point that is not a number" : "it has no path");
    }
    return false;
}

void SplineMover::StartMoving() {
    if (!PathUsable()) return;
    // A halt midway leaves atEnd_ false, so distance_ is kept and the run resumes there.
    if (atEnd_) {
        atEnd_ = false;
        distance_ = 0;
    }
    moving_ = true;
    // Onto the path at once: the steps then only ever move along it.
    const Vec3 position = path->PositionAt(distance_);
    Transform& transform = GetTransform();
    RigidBody* body = Get<RigidBody>();
    if (body && body->Enabled()) {
        body->SetPosition(position);
        if (faceTangent) body->SetRotation(LookRotation(path->TangentAt(distance_)));
    } else if (faceTangent) {
        transform.SetPose(position, LookRotation(path->TangentAt(distance_)));
    } else {
        transform.SetPosition(position);
    }
}

void SplineMover::StopMoving() {
    moving_ = false;
}

void SplineMover::OnPhysicsStep() {
    if (!moving_) return;
    if (!PathUsable()) {
        moving_ = false;
        return;
    }
    const SplinePath& target = *path;
    const float length = target.Length();
    const float step = GetWorld() ? GetWorld()->GetClock().frameTime : 0.0f;
    distance_ += speed * step;
    bool reachedEnd = false;
    if (target.closed) {
        // fmod keeps the sign: on a loop of length 10, 10.5 becomes 0.5, while -0.5 stays and the
        // next line lifts it to 9.5. With length 0 fmod would return NaN.
        distance_ = length > 0 ? std::fmod(distance_, length) : 0.0f;
        if (distance_ < 0) distance_ += length;
    } else if (distance_ >= length) {
        distance_ = length;
        reachedEnd = true;
    } else if (distance_ < 0) {
        // Backing into the start only clamps: moving_ stays true and no event is raised.
        distance_ = 0;
    }
    Place(distance_);
    if (reachedEnd) {
        // Both flags are settled before the event, so a handler that calls StartMoving begins
        // again from 0.
        moving_ = false;
        atEnd_ = true;
        ReachedEnd.Raise();
    }
}

void SplineMover::Place(float distance) {
    const SplinePath& target = *path;
    const Vec3 position = target.PositionAt(distance);
    RigidBody* body = Get<RigidBody>();
    if (body && body->Enabled()) {
        // Through the step, so the colliders on the way report their triggers.
        body->MoveTo(position);
        if (faceTangent) body->TurnTo(LookRotation(target.TangentAt(distance)));
        return;
    }
    Transform& transform = GetTransform();
    if (faceTangent) {
        transform.SetPose(position, LookRotation(target.TangentAt(distance)));
    } else {
        transform.SetPosition(position);
    }
}

}  // namespace engine
