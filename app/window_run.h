#pragma once

#include "app/options.h"

namespace sniper::app {

/// Plays the scene in a window until it is closed, the game quits or `options.frames` ran; with
/// `options.screenshot` the last frame is written there as PNG. Exit status 1, with a message,
/// when there is no display, no GL context, the scene does not load or the file cannot be
/// written.
int RunWindow(const Options& options);

}  // namespace sniper::app
