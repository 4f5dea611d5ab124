#pragma once
// Whether a window can be opened here. Without a display SDL would quietly pick an off-screen
// driver and the game would run with nothing to see, so the app asks first and says why not.

#include <string>

namespace engine {

/// True when SDL can open windows on a real display (X11, Wayland, or a console driver named in
/// SDL_VIDEODRIVER). Otherwise false, with the reason in `why` when given.
bool HasDisplay(std::string* why = nullptr);

}  // namespace engine
