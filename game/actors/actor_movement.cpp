#include "game/actors/actor_movement.h"

#include <utility>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/way_point.h"

namespace sniper::Actor {

engine::Routine TurnRoutine(engine::Ref<engine::Transform> object, engine::Vec3 origin, engine::Vec3 target,
                            float speed) {
    const engine::Quat goal = engine::LookRotation(target - origin);
    const engine::Clock& clock = engine::World::Current().GetClock();
    for (;;) {
        // Looked up again after each wait, because the object may be destroyed between two frames.
        engine::Transform* turned = object.Get();
        if (!turned) co_return;
        engine::Quat rotation = turned->Rotation();
        if (engine::Angle(rotation, goal) < 0.1f) co_return;
        // At 90 degrees per second and a frame of 0.02 s the limit is 1.8 degrees. The speed must
        // be above 0 for a turn to make progress.
        turned->SetRotation(engine::RotateTowards(rotation, goal, speed * clock.frameTime));
        co_await engine::WaitFrame{};
    }
}

void ActorMovement::OnCreate() {
    _rigidbody = Owner().Get<engine::RigidBody>();
}

void ActorMovement::MoveToNextWaypoint() {
    // The index advances even when nothing is left: with two waypoints the third call makes it 2,
    // starts no walk and so brings no reached event.
    ++_waypointIndex;
    if (_waypointIndex < 0 || _waypointIndex >= static_cast<int>(_wayPoints.size())) return;
    StartRoutine(WalkRoutine(_wayPoints[_waypointIndex]));
}

engine::Routine ActorMovement::WalkRoutine(engine::Ref<WayPoint> wayPoint) {
    if (!wayPoint) co_return;
    const engine::Vec3 destination = wayPoint->GetTransform().Position();
    co_await TurnRoutine(&GetTransform(), GetTransform().Position(), destination, _rotationSpeed);
    co_await MoveRoutine(destination);
    // Still inside another waypoint's report, this walk needed no movement: report it a frame
    // later, so an actor that moves on from each waypoint at once cannot circle a path of
    // coincident points inside one call.
    if (_reportingWayPoint) co_await engine::WaitFrame{};
    WayPoint* reached = wayPoint.Get();
    if (!reached) co_return;
    engine::Ref<ActorMovement> self(this);
    const bool outer = std::exchange(_reportingWayPoint, true);
    OnWayPointReached.Raise(*reached);
    if (self) _reportingWayPoint = outer;
}

engine::Vec3 ActorMovement::BodyPosition() const {
    if (engine::RigidBody* body = _rigidbody.Get()) return body->Position();
    return GetTransform().Position();
}

engine::Routine ActorMovement::MoveRoutine(engine::Vec3 target) {
    const engine::Clock& clock = engine::World::Current().GetClock();
    // Compares squares: 0.01 means within 0.1 units. An actor already that close does not wait for
    // a physics step.
    while (engine::SqrMagnitude(target - BodyPosition()) > 0.01f) {
        // Move from inside the physics step, so the body is carried there by that same step and
        // the next step reads where it arrived.
        co_await engine::WaitPhysicsStep{};
        engine::Vec3 position = BodyPosition();
        if (engine::SqrMagnitude(target - position) <= 0.01f) break;
        engine::Vec3 next = engine::MoveTowards(position, target, _movementSpeed * clock.physicsStep);
        if (engine::RigidBody* body = _rigidbody.Get()) {
            body->MoveTo(next);
        } else {
            GetTransform().SetPosition(next);
        }
    }
}

engine::Routine ActorMovement::LookAt(const engine::Transform& target) {
    return TurnRoutine(&GetTransform(), GetTransform().Position(), target.Position(), _rotationSpeed);
}

engine::Routine ActorMovement::AimAt(const engine::Transform& target) {
    // The goal is seen from the actor's own position, also for the tower.
    return TurnRoutine(_tower, GetTransform().Position(), target.Position(), _towerRotationSpeed);
}

void ActorMovement::Reflect(engine::Fields& f) {
    f("_movementSpeed", _movementSpeed);
    f("_rotationSpeed", _rotationSpeed);
    f("_towerRotationSpeed", _towerRotationSpeed);
    f("_tower", _tower);
    f("_wayPoints", _wayPoints);
}

}  // namespace sniper::Actor
