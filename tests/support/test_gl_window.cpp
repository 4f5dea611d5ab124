/*
 * Keeps one window and one skip reason in function-local statics, shared by the tests of a
 * process. Opening fills one or the other, and closing destroys the window, so backends made for
 * its context must be gone by then.
 */
#include "tests/support/test_gl_window.h"

#include <cstdlib>

#include "engine/platform/display.h"

namespace sniper::testing {

std::unique_ptr<engine::Window>& TestGlWindow::Shared() {
    static std::unique_ptr<engine::Window> window;
    return window;
}

std::string& TestGlWindow::Reason() {
    static std::string reason;
    return reason;
}

void TestGlWindow::Open(int width, int height) {
    std::string why;
    if (!engine::HasDisplay(&why)) {
        Reason() = "no display: " + why;
        return;
    }
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    const char* gles = std::getenv("SNIPER_TEST_GLES");
    // Only the exact value "1" forces GLES; unset or anything else leaves it off.
    options.forceGles = gles && std::string(gles) == "1";
    Shared() = engine::Window::Create(options, &why);
    if (!Shared()) Reason() = "no GL window: " + why;
}

void TestGlWindow::Close() {
    Shared().reset();
}

engine::Window* TestGlWindow::MakeCurrent() {
    if (!Shared()) return nullptr;
    Shared()->MakeCurrent();
    return Shared().get();
}

const std::string& TestGlWindow::SkipReason() {
    return Reason();
}

// Needs an open window, since it is dereferenced unchecked. The GLES choice comes from the window
// itself, not from the environment variable.
std::unique_ptr<engine::GlRenderBackend> TestGlWindow::MakeBackend() {
    auto backend = std::make_unique<engine::GlRenderBackend>(Shared()->IsGles());
    backend->SetPresentToWindow(false);
    return backend;
}

}  // namespace sniper::testing
