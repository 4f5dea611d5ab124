/*
 * Checks the reasons given for a missing display and runs an app loop on a hidden window. The
 * display probe depends on environment variables, so its cases swap them in for one round and
 * restore them afterwards. The window tests need a real display and are skipped without one. They
 * build window, input source and app in that order, since the app refers to the other two.
 */
#include "engine/platform/window_app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/platform/sdl_input_source.h"
#include "engine/platform/window.h"
#include "tests/support/test_world.h"

namespace {

/// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before the variable is changed, because the pointer from getenv may
    // not stay valid. A null value removes the variable, which differs from setting it to an empty
    // string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means that the variable did not exist before, so it is removed and not
        // left as an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the scope, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DisplayTest, MissingDisplayIsReportedWithTheReason) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        const char* reason;
    };
    // Empty variables count the same as missing ones, and a driver without a screen is refused
    // even when DISPLAY is set.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {"", "", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {":0", nullptr, "dummy", "SDL_VIDEODRIVER=dummy"},
        {":0", nullptr, "offscreen", "SDL_VIDEODRIVER=offscreen"},
        // A display name nobody serves.
        {":987", nullptr, "x11", "SDL cannot open the display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        std::string why;
        EXPECT_FALSE(engine::HasDisplay(&why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp also skips the test body, but TearDown still runs, so it has to cope
        // with an app and a window that were never made.
        if (!engine::HasDisplay(&why)) GTEST_SKIP() << "no display: " << why;
        engine::WindowOptions options;
        options.width = 100;
        options.height = 200;
        options.hidden = true;
        // Without vsync the frames do not wait for the screen.
        options.vsync = false;
        window = engine::Window::Create(options, &why);
        ASSERT_TRUE(window) << why;
        input = &tw.World().AddModule<engine::Input>().AddSource<engine::SdlInputSource>();
        app.emplace(tw.World(), *window, input);
    }
    void TearDown() override {
        // The app goes first because it was given a reference to the window.
        app.reset();
        window.reset();
    }

    static void Push(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }

    sniper::testing::TestWorld tw;
    std::unique_ptr<engine::Window> window;
    engine::SdlInputSource* input = nullptr;
    std::optional<engine::WindowApp> app;
};

TEST_F(WindowAppTest, ScreenTakesTheDrawableSizeAndFollowsResizes) {
    const engine::IVec2 drawable = window->DrawableSize();
    EXPECT_EQ(tw.World().GetScreen().width, drawable.x);
    EXPECT_EQ(tw.World().GetScreen().height, drawable.y);

    SDL_SetWindowSize(window->Handle(), 150, 250);
    // The server answers asynchronously; a resize arrives as a window event within a few pumps.
    for (int i = 0; i < 200 && tw.World().GetScreen().width != window->DrawableSize().x; ++i) {
        // At most 200 rounds with 5 ms of waiting each, so a server that never answers costs about
        // a second and does not hang the test.
        app->PumpEvents();
        SDL_Delay(5);
    }
    EXPECT_EQ(tw.World().GetScreen().width, window->DrawableSize().x);
    EXPECT_EQ(tw.World().GetScreen().height, window->DrawableSize().y);
    EXPECT_EQ(window->Size(), engine::IVec2(150, 250));
}

TEST_F(WindowAppTest, RunsFramesUntilClosedOrQuit) {
    EXPECT_EQ(app->Run(3), 3);
    EXPECT_EQ(tw.Clock().frameNumber, 3);
    EXPECT_GT(tw.Clock().realTime, 0.0);

    tw.World().RequestQuit();
    // Run returns the number of frames it really ran, so a quit asked for beforehand gives 0.
    EXPECT_EQ(app->Run(5), 0);

    Push(SDL_QUIT);
    // Events are still read after the quit request, as CloseRequested shows, but no further frame
    // runs and the frame number stays at 3.
    EXPECT_FALSE(app->Step());
    EXPECT_TRUE(app->CloseRequested());
    EXPECT_EQ(tw.Clock().frameNumber, 3);
}

}  // namespace
