#pragma once
// FallingRobotEnemy: rides a carrier until, a while after the level starts its actors, it jumps
// off, lands on the ground and then walks its waypoint path over and over until it is killed.

#include "game/actors/drop_in_actor.h"

namespace sniper::Actor {

class FallingRobotEnemy : public DropInActor {
public:
    FallingRobotEnemy() : DropInActor("ROBOT DROPPING IN!") {}

protected:
    /// Walks off at once.
    void OnLanded() override { MoveToNextWayPoint(); }
    void Die() override;
};

}  // namespace sniper::Actor
