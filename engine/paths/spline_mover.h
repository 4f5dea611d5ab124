#pragma once
// SplineMover: moves its object along a SplinePath at a constant speed along the arc, facing the
// direction of travel. It moves in the physics step: an enabled RigidBody on the object (kinematic,
// as a mover's body should be) is moved through the step with MoveTo/TurnTo, so that triggers on
// the way see it and it carries the speed of the move; without one the transform is set directly.
// StartMoving puts the object onto the path at once; a path it cannot use is logged once and the
// object stays where it is.

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/paths/spline_path.h"

namespace engine {

class SplineMover : public Behaviour {
public:
    /// Content field "path".
    Ref<SplinePath> path;
    /// World units per second of game time (content field "speed").
    float speed = 10;
    /// Content field "startOnCreate".
    bool startOnCreate = false;
    /// Content field "faceTangent": turn +Z along the direction of travel.
    bool faceTangent = true;

    /// Moves on from the distance reached so far (0 the first time). At the end of an open path
    /// it starts over from 0.
    void StartMoving();
    /// Halts where it is; StartMoving resumes.
    void StopMoving();
    bool IsMoving() const { return moving_; }
    /// Arc distance travelled from the start of the path (within [0, Length()) on a closed one).
    float Distance() const { return distance_; }

    /// Once per run, at the end of an open path (the mover then stops).
    Event<> ReachedEnd;

    void Reflect(Fields& fields) override;
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    bool PathUsable();
    void Place(float distance);

    float distance_ = 0;
    bool moving_ = false;
    bool atEnd_ = false;
    bool warnedInvalid_ = false;
};

}  // namespace engine
