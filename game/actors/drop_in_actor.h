#pragma once
// DropInActor: an actor that rides a carrier until, a while after the level starts its actors,
// it jumps off, lands on the ground and then goes round its waypoint path until it is killed.
// The falling robot and the terrorist are the two kinds; each says what it does on landing.

#include <string>
#include <string_view>

#include "game/actors/actor.h"

namespace engine {
struct Contact;
}

namespace sniper::Actor {

class DropInActor : public Actor {
public:
    static constexpr std::string_view LandTrigger = "Land";
    static constexpr std::string_view DieTrigger = "Die";
    /// Share of the actor's forward and up in the direction of its jump.
    static constexpr float kJumpForward = 0.75f;
    static constexpr float kJumpUp = 0.25f;

    // ---- designer-set ----
    /// Game seconds from StartMoving to the jump.
    float _delayBeforeJump = 0;
    /// Strength of the jump force.
    float _jumpForce = 0;
    /// Shown to the player when the actor jumps off its carrier.
    std::string _approachWarning;

    /// Schedules the jump on the shared timed-action service, so that death does not cancel it.
    void StartMoving() override;

    void Reflect(engine::Fields& f) override;
    /// A touch of a Ground object while alive lands it: "Land", the body made kinematic, then
    /// OnLanded.
    void OnCollision(const engine::Contact& contact) override;

protected:
    explicit DropInActor(std::string approachWarning) : _approachWarning(std::move(approachWarning)) {}

    /// Off the carrier: the body made dynamic and given a plain force of `_jumpForce` along its
    /// own forward and up, the actor moved under the current level, the warning raised.
    virtual void Jump();
    virtual void OnLanded() = 0;
    /// Moves on, back to the first waypoint after the last: the path repeats without end.
    void OnWayPointReached(WayPoint& wayPoint) override;
};

}  // namespace sniper::Actor
