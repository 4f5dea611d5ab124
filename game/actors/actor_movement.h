#pragma once
// ActorMovement: walks its actor along a path of waypoints, one waypoint per call: it turns the
// actor to face the waypoint, moves it there in a straight line through its rigid body and then
// reports the waypoint as reached. It never moves on by itself; the actor decides when.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "engine/math/types.h"

namespace engine {
class RigidBody;
}

namespace sniper::Actor {

class WayPoint;

class ActorMovement : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// World units per second along the path.
    float _movementSpeed = 0;
    /// Degrees per second when the actor turns to a waypoint or looks at a target.
    float _rotationSpeed = 0;
    /// Degrees per second when the tower aims at a target.
    float _towerRotationSpeed = 0;
    /// The part that aims (optional).
    engine::Ref<engine::Transform> _tower;
    /// The path, in order.
    std::vector<engine::Ref<WayPoint>> _wayPoints;

    /// Raised with the waypoint when the actor has arrived there.
    engine::Event<WayPoint&> OnWayPointReached;

    engine::Transform* Tower() const { return _tower.Get(); }
    /// True when a waypoint follows the current one.
    bool HasNextWayPoint() const { return _waypointIndex + 1 < static_cast<int>(_wayPoints.size()); }
    /// -1 before the first waypoint; may run past the end of the path.
    int WayPointIndex() const { return _waypointIndex; }

    /// Advances to the next waypoint and starts walking there; past the end nothing starts.
    void MoveToNextWaypoint();
    /// Back to before the first waypoint.
    void ResetPath() { _waypointIndex = -1; }
    /// Ends when the actor's body faces the target's current position (run it and wait for it).
    engine::Routine LookAt(const engine::Transform& target);
    /// Ends when the tower faces the target's current position; at once without a tower.
    engine::Routine AimAt(const engine::Transform& target);

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    engine::Routine WalkRoutine(engine::Ref<WayPoint> wayPoint);
    engine::Routine MoveRoutine(engine::Vec3 target);
    engine::Vec3 BodyPosition() const;

    int32_t _waypointIndex = -1;
    /// True while OnWayPointReached is being raised.
    bool _reportingWayPoint = false;
    engine::Ref<engine::RigidBody> _rigidbody;
};

/// Turns `object` until it faces `target` as seen from `origin` (computed once at the start),
/// by at most `speed` degrees per second of game time; ends within 0.1 degrees of the goal or when
/// the object is gone.
engine::Routine TurnRoutine(engine::Ref<engine::Transform> object, engine::Vec3 origin, engine::Vec3 target,
                            float speed);

}  // namespace sniper::Actor
