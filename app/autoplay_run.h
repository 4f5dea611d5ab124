#pragma once

#include "app/options.h"

namespace sniper::app {

/// Loads the start scene headless and lets the bot play `options.levels` levels, printing one
/// line per level. With `options.frames` the run lasts that many frames: it goes on after the
/// levels, or stops during one, and ends with the headless run's "frames=" line. 0 when every
/// level played ended in a win or a loss, 1 on a timeout, a load error or a game that quit
/// before its levels were played.
int RunAutoplay(const Options& options);

}  // namespace sniper::app
