#pragma once

#include "app/options.h"

namespace sniper::app {

/// Loads the scene and runs it headless (fixed frame step) for the requested frames.
int RunHeadless(const Options& options);

}  // namespace sniper::app
