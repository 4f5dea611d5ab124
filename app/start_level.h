#pragma once

#include "app/options.h"

namespace sniper::app {

/// With `--level N`, stores the level counter (N - 1) in the running world's preferences, where
/// the start scene's managers read it when they set up; call it before the scene loads.
void ApplyStartLevel(const Options& options);

}  // namespace sniper::app
