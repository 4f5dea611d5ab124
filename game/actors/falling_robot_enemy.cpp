/*
 * Sets the animation trigger, then runs the death handling of Actor.
 */
#include "game/actors/falling_robot_enemy.h"

namespace sniper::Actor {

void FallingRobotEnemy::Die() {
    SetTrigger(DieTrigger);
    Actor::Die();
}

}  // namespace sniper::Actor
