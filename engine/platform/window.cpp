#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/log/log.h"

namespace engine {

namespace {

constexpr float kDefaultDpi = 160.0f;
constexpr int kDisplayRetries = 3;
constexpr Uint32 kDisplayRetryMilliseconds = 250;

struct Attempt {
    const char* name;
    int profile;
    int major;
    int minor;
};

// Tried from top to bottom, so the order is the preference. With forceGles the entries of any
// other profile are skipped.
constexpr Attempt kAttempts[] = {
    {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
};

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return std::unique_ptr<Window>();
    };
    // An X server that is busy taking and dropping other clients now and then refuses a
    // connection, and SDL then falls back to a driver without a screen: ask a few times before
    // giving up, when a display is there to be had.
    const bool displayExpected = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    std::string driver;
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver != "offscreen" && driver != "dummy" && driver != "evdev") break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!displayExpected || attempt >= kDisplayRetries)
            return fail("SDL's " + driver + " video driver has no screen to show a window on");
        SDL_Delay(kDisplayRetryMilliseconds);
    }

    std::unique_ptr<Window> window(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::string problems;
    for (const Attempt& attempt : kAttempts) {
        if (options.forceGles && attempt.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Frames are drawn off-screen with their own depth and stencil; the window only shows them.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // The window is made per attempt: its pixel format may depend on the kind of context.
        window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window->window_) {
            problems += std::string(attempt.name) + ": no window (" + SDL_GetError() + "); ";
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_) {
            window->gles_ = attempt.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        problems += std::string(attempt.name) + ": " + SDL_GetError() + "; ";
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    // On failure the destructor gives the video subsystem back.
    if (!window->context_) return fail("no GL context: " + problems);
    SDL_GL_MakeCurrent(window->window_, window->context_);
    window->SetVsync(options.vsync);
    Log::Info("window: {} context, {}x{} points, {}x{} pixels, vsync {}",
              window->gles_ ? "GLES 3.0" : "GL 3.3 core", window->Size().x, window->Size().y,
              window->DrawableSize().x, window->DrawableSize().y, window->vsync_ ? "on" : "off");
    return window;
}

// Tears down in the reverse order of creation: context, window, then the subsystem. Both handles
// may be null after a failed Create.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns whether the wish was met. Asking for vsync where the driver refuses leaves vsync_ false
// and returns false; turning it off returns true.
bool Window::SetVsync(bool on) {
    // Xvfb and some drivers refuse a swap interval; drawing goes on without it.
    vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!on) SDL_GL_SetSwapInterval(0);
    return vsync_ == on;
}

IVec2 Window::Size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

IVec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

float Window::Dpi() const {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The tests run left to right, so a negative display index never reaches the DPI query. A
    // reported value of zero or less also becomes 160.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = kDefaultDpi;
    return dpi;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
