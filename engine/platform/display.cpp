/*
 * Finds out whether a window would really be seen. The environment is checked first, as that can
 * settle the matter without starting SDL; then the video subsystem is opened briefly to see which
 * driver and how many screens it finds.
 */
#include "engine/platform/display.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// A variable set to an empty string counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool Offscreen(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

}  // namespace

bool HasDisplay(std::string* why) {
    // Stores the reason only when the caller asked for one, and returns false so that each failure
    // is a single return.
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && Offscreen(requested))
        return fail(std::string("SDL_VIDEODRIVER=") + requested + " draws nowhere");
    // A console driver asked for by name may run without either variable; anything else needs one.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !(requested && *requested))
        return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string reason = std::string("SDL cannot open the display: ") + SDL_GetError();
        if (const char* display = std::getenv("DISPLAY"); display && *display)
            reason += std::string(" (DISPLAY=") + display + ")";
        return fail(reason);
    }
    // Driver and screen count must be read before the subsystem is quit, and the name is copied
    // because the messages below use it afterwards.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const int displays = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (Offscreen(name)) return fail("SDL found only its " + name + " video driver");
    if (displays < 1) return fail("SDL's " + name + " video driver reports no screen");
    return true;
}

}  // namespace engine
