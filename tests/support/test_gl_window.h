#pragma once
// TestGlWindow: the hidden GL window that a suite of render tests draws in, opened once per
// suite. Without a display (no DISPLAY, no Xvfb) it stays closed and says why, so the tests skip.

#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"

namespace sniper::testing {

class TestGlWindow {
public:
    /// Opens the window (GLES when SNIPER_TEST_GLES=1, for ctest's second run of a suite).
    static void Open(int width, int height);
    static void Close();
    /// The open window made current, or null (then SkipReason() says why).
    static engine::Window* MakeCurrent();
    static const std::string& SkipReason();
    /// A backend for the window's context that draws off-screen; tests read the picture back.
    static std::unique_ptr<engine::GlRenderBackend> MakeBackend();

private:
    static std::unique_ptr<engine::Window>& Shared();
    static std::string& Reason();
};

}  // namespace sniper::testing
