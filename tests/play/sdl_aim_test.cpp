// Aiming in the first level with the window's own input: SDL mouse and finger events go through
// the SDL source, Input, PlayerInput and CameraController and turn the scope camera by exactly
// what the sensitivities promise. SDL's event queue works without a display, so this runs anywhere.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/platform/sdl_input_source.h"
#include "engine/render/camera.h"
#include "game/combat/camera_controller.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle_level.h"
#include "game/flow/level.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Aim {
    float pitch = 0;  // degrees, positive looks down
    float yaw = 0;    // degrees, positive turns right
};

/// The difference of two angles of 0..360, folded into -180..180.
float AngleStep(float from, float to) {
    float step = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return step;
}

class SdlAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        world_.World().GetScreen().width = kWidth;
        world_.World().GetScreen().height = kHeight;
        source_ = &engine::Input::Get().AddSource<engine::SdlInputSource>();
        source_->SetSurfaceSize({kWidth, kHeight}, {kWidth, kHeight});

        ASSERT_TRUE(world_.LoadScene());
        world_.Frames(1);
        ASSERT_TRUE(world_.Click("TapToPlayButton"));
        level_ = dynamic_cast<RifleLevel*>(Level::Instance());
        ASSERT_NE(level_, nullptr);
        for (int frame = 0; frame < 120 && !world_.Click("ScopeButton"); ++frame)
            world_.Frames(1);
        for (int frame = 0; frame < 120 && !level_->_playerInput->IsEnabled(); ++frame)
            world_.Frames(1);
        ASSERT_TRUE(level_->_playerInput->IsEnabled()) << "the scope did not open";
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    /// Pushes the events into SDL's queue, hands them to the source as the window's pump does and
    /// runs one frame.
    void Frame(std::vector<SDL_Event> events = {}) {
        for (SDL_Event& event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            source_->HandleEvent(event);
        world_.Frames(1);
    }

    Aim ScopeAim() const {
        const engine::Vec3 euler =
            engine::EulerAngles(level_->_cameraController->ScopeCamera()->GetTransform().Rotation());
        return {euler.x, euler.y};
    }

    static SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    GameTestWorld world_;
    engine::SdlInputSource* source_ = nullptr;
    RifleLevel* level_ = nullptr;
};

// Window points are y down: a drag up the screen is a smaller SDL y, and pitches the view up.
TEST_F(SdlAimTest, MouseDragTurnsTheScopeByTheMouseSensitivities) {
    const PlayerInput& input = *level_->_playerInput;
    ASSERT_GT(input._horizontalSensitivity, 0);
    ASSERT_GT(input._verticalSensitivity, 0);
    Frame({Motion(270, 600)});
    Frame({Button(SDL_MOUSEBUTTONDOWN, 270, 600)});
    const Aim before = ScopeAim();
    // Right by 60 and up by 40 points, in frames of several motion events each.
    Frame({Motion(280, 595), Motion(290, 590)});
    Frame({Motion(300, 585), Motion(310, 580)});
    Frame({Motion(320, 570), Motion(330, 560)});
    const Aim after = ScopeAim();
    Frame({Button(SDL_MOUSEBUTTONUP, 330, 560)});

    const float perPixel = engine::Input::kPointerAxisPerPixel;
    EXPECT_NEAR(AngleStep(before.pitch, after.pitch), -40 * perPixel * input._horizontalSensitivity, 1e-3f);
    EXPECT_NEAR(AngleStep(before.yaw, after.yaw), 60 * perPixel * input._verticalSensitivity, 1e-3f);

    // Moving without the button held aims nothing.
    Frame({Motion(200, 300)});
    const Aim idle = ScopeAim();
    EXPECT_NEAR(AngleStep(after.pitch, idle.pitch), 0, 1e-4f);
    EXPECT_NEAR(AngleStep(after.yaw, idle.yaw), 0, 1e-4f);
}

// A finger's drag counts as a share of the screen: pitch = touch horizontal sensitivity x
// (-dy / height), yaw = touch vertical sensitivity x (dx / width), dy up positive.
TEST_F(SdlAimTest, FingerDragTurnsTheScopeByTheShareOfTheScreen) {
    const PlayerInput& input = *level_->_playerInput;
    ASSERT_GT(input._touchHorizontalSensitivity, 0);
    ASSERT_GT(input._touchVerticalSensitivity, 0);
    Frame({Finger(SDL_FINGERDOWN, 0.5f, 0.6f)});
    const Aim before = ScopeAim();
    Frame({Finger(SDL_FINGERMOTION, 0.55f, 0.58f)});
    Frame({Finger(SDL_FINGERMOTION, 0.6f, 0.55f)});
    const Aim after = ScopeAim();
    Frame({Finger(SDL_FINGERUP, 0.6f, 0.55f)});

    const float dx = 0.1f * kWidth;
    const float dy = 0.05f * kHeight;  // up the screen
    EXPECT_NEAR(AngleStep(before.pitch, after.pitch), input._touchHorizontalSensitivity * (-dy / kHeight),
                1e-3f);
    EXPECT_NEAR(AngleStep(before.yaw, after.yaw), input._touchVerticalSensitivity * (dx / kWidth), 1e-3f);
}

}  // namespace
}  // namespace sniper::testing
