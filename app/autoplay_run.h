#pragma once

#include "app/options.h"

namespace sniper::app {

/// Loads the start scene headless and lets the bot play `options.levels` levels, printing one
/// line per level. 0 when every level ended in a win or a loss, 1 on a timeout or a load error.
int RunAutoplay(const Options& options);

}  // namespace sniper::app
