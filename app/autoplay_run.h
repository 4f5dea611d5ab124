#pragma once

#include "app/options.h"

namespace sniper::app {

/// Game seconds one level may take in an autoplay run before the run gives up on it.
inline constexpr double kAutoplayLevelCapSeconds = 5 * 60;

/// Loads the start scene headless and lets the bot play `options.levels` levels, printing one
/// line per level. 0 when every level ended in a win or a loss, 1 on a timeout or a load error.
int RunAutoplay(const Options& options);

}  // namespace sniper::app
