#pragma once
// FallingRobotEnemy: rides a carrier until, a while after the level starts its actors, it jumps
// off, lands on the ground and then walks its waypoint path over and over until it is killed.

#include <string>
#include <string_view>

#include "game/actors/actor.h"

namespace engine {
struct Contact;
}

namespace sniper::Actor {

class FallingRobotEnemy : public Actor {
public:
    static constexpr std::string_view LandTrigger = "Land";
    static constexpr std::string_view DieTrigger = "Die";
    /// Share of the robot's forward and up in the direction of its jump.
    static constexpr float kJumpForward = 0.75f;
    static constexpr float kJumpUp = 0.25f;

    // ---- designer-set ----
    /// Game seconds from StartMoving to the jump.
    float _delayBeforeJump = 0;
    /// Strength of the jump force.
    float _jumpForce = 0;
    /// Shown to the player when the robot jumps off its carrier.
    std::string _approachWarning = "ROBOT DROPPING IN!";

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;
    void OnCollision(const engine::Contact& contact) override;

protected:
    void OnWayPointReached(WayPoint& wayPoint) override;
    void Die() override;

private:
    void Jump();
};

}  // namespace sniper::Actor
