#pragma once
// Ground: marks the level's ground colliders; an actor that jumps in knows it has landed when it
// touches one.

#include "engine/core/behaviour.h"

namespace sniper::Actor {

class Ground : public engine::Behaviour {};

}  // namespace sniper::Actor
