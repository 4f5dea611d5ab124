#pragma once
// Window: the SDL window and its GL context — OpenGL 3.3 core where the driver has it, else
// GLES 3.0. Sizes come in two units: the window's size in screen points (what mouse events
// count in) and its drawable size in pixels (what is drawn; larger on high-DPI screens).

#include <memory>
#include <string>

#include "engine/math/types.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "sniper";
    /// Screen points; portrait like a phone.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Wait for the display's refresh on Swap (ignored where the driver cannot).
    bool vsync = true;
    /// Not shown on the screen (tests and benchmarks draw off-screen anyway).
    bool hidden = false;
    /// Skip desktop GL and ask for GLES 3.0 straight away (to try the phone path on a desktop).
    bool forceGles = false;
};

class Window {
public:
    /// Opens the window with its context current; null when that fails, with the reason in
    /// `error` when given. SDL's off-screen and dummy drivers are refused: they draw nowhere.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    /// True for a GLES 3.0 context, false for desktop GL 3.3 core.
    bool IsGles() const { return gles_; }
    /// Whether Swap waits for the display (false where the driver refused).
    bool VsyncOn() const { return vsync_; }
    bool SetVsync(bool on);

    /// Screen points.
    IVec2 Size() const;
    /// Pixels.
    IVec2 DrawableSize() const;
    /// Pixels per inch of the window's display (160 where the system does not say).
    float Dpi() const;

    void MakeCurrent();
    /// Shows the frame drawn since the last swap.
    void Swap();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
};

}  // namespace engine
