#pragma once
// SplashCreator: marks an object that splashes when it falls into water.

#include "engine/core/behaviour.h"

namespace sniper {

class SplashCreator : public engine::Behaviour {};

}  // namespace sniper
