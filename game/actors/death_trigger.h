#pragma once
// DeathTrigger: marks a trigger volume that actors react to when they enter it.

#include "engine/core/behaviour.h"

namespace sniper::Actor {

class DeathTrigger : public engine::Behaviour {};

}  // namespace sniper::Actor
