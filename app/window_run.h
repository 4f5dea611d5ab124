#pragma once

#include "app/options.h"

namespace sniper::app {

/// Plays the scene in a window until it is closed, the game quits or `options.frames` ran; with
/// `options.autoplay` the bot plays `options.levels` levels (one line per level, as headless)
/// and the run ends after them. With `options.screenshot` the frames take the fixed step and the
/// last one is written there as PNG. Exit status 1, with a message, when there is no display, no
/// GL context, the scene does not load or the file cannot be written, and after a level the bot
/// gave up on.
int RunWindow(const Options& options);

}  // namespace sniper::app
