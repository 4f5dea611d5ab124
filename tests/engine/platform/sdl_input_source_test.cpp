/*
 * Sends hand-built SDL events through SDL's real queue into an input source and checks what the
 * Input module reports after the next frame. Frame takes the events that belong to one frame,
 * drains the queue into the source and then advances the world once. SDL counts y downwards from
 * the top while Input counts upwards in drawable pixels, so expected positions are flipped against
 * a height of 960. Presses, releases and deltas last a single frame, which makes the number and
 * order of Frame calls part of each check.
 */
#include "engine/platform/sdl_input_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/test_world.h"

namespace {

using engine::Input;
using engine::Key;
using engine::SdlInputSource;
using engine::TouchPhase;
using engine::Vec2;

// SDL's event queue works without a video driver, so these run on any machine.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The queue belongs to the whole process, so events left by SDL's start or by an earlier
        // test are thrown away first.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Window and drawable sizes are equal, so event coordinates count as pixels one to one
        // unless a test sets other sizes.
        source.SetSurfaceSize({540, 960}, {540, 960});
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    /// Sends the events through SDL's queue as the window's pump does, then runs a frame.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        // Copied because SDL_PushEvent takes a non-const pointer. It returns 1 when the event was
        // queued and 0 when a filter dropped it, so a lost event fails here and not in a later
        // expectation.
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            source.HandleEvent(event);
        tw.Frames(1);
    }

    // Coordinates are window units with y downwards. The device id 0 stands for a normal mouse;
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger.
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The relative fields stay 0, so the distances the tests expect have to come from the
    // difference between successive positions.
    static SDL_Event Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Touch positions are fractions of the window, 0 to 1, and not pixels. The delta fields stay 0
    // as for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the scancode is filled in, so the keys must be recognised by their physical place and
    // not by the layout's key code.
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }

    // The order of these members matters: each one is created from the one above it.
    sniper::testing::TestWorld tw;
    Input& input = tw.World().AddModule<Input>();
    SdlInputSource& source = input.AddSource<SdlInputSource>();
};

TEST_F(SdlInputSourceTest, MouseDragGivesPerFrameAxesWithYUp) {
    Frame({Button(SDL_MOUSEBUTTONDOWN, 100, 200)});
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.GetMouseButton(0));
    // SDL's y of 200 from the top becomes 960 - 200 = 760 from the bottom.
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 760));

    // Both motions fall into one frame and must add up: x goes from 100 to 130 for 30, and y from
    // 200 up to 180 for +20.
    Frame({Motion(110, 195), Motion(130, 180)});
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 30 * Input::kPointerAxisPerPixel);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 20 * Input::kPointerAxisPerPixel);
    EXPECT_EQ(input.TouchCount(), 0);

    // A frame without events has to bring the axes back to zero, or a stopped drag would keep
    // moving things.
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0);

    Frame({Button(SDL_MOUSEBUTTONUP, 130, 180)});
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
}

// The drawable is twice the window in each direction. Window point (10, 470) becomes (20, 940)
// and, flipped, (20, 20). The next point lands on (40, 40), so the delta is in drawable pixels
// too.
TEST_F(SdlInputSourceTest, HighDpiWindowCountsDrawablePixels) {
    source.SetSurfaceSize({270, 480}, {540, 960});
    Frame({Motion(10, 470)});
    EXPECT_EQ(input.MousePosition(), Vec2(20, 20));
    Frame({Motion(20, 460)});
    EXPECT_EQ(input.PointerDelta(), Vec2(20, 20));
}

TEST_F(SdlInputSourceTest, FingerDragGivesTouchesWithPixelDeltas) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 480));
    // The pointer follows both mouse and touch, while the mouse button must stay up for a finger.
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_FALSE(input.GetMouseButton(0));

    // Up the screen is a smaller SDL y and a positive delta here.
    Frame({Finger(SDL_FINGERMOTION, 77, 0.6f, 0.4f)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // A tenth of the width is 54 pixels and a tenth of the height 96.
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 54.0f, 1e-3f);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.y, 96.0f, 1e-3f);

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));

    // The touch stays listed for one frame as Ended, so that game code can see the end, and is
    // gone in the next.
    Frame({Finger(SDL_FINGERUP, 77, 0.6f, 0.4f)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndMouseTwinsAreDropped) {
    // The two mouse events repeat the first finger, 0.2 * 540 = 108 and 0.2 * 960 = 192. Taken as
    // a real mouse they would press the button and move the mouse position away from zero.
    Frame({Finger(SDL_FINGERDOWN, 1001, 0.2f, 0.2f), Finger(SDL_FINGERDOWN, 2002, 0.8f, 0.8f),
           Button(SDL_MOUSEBUTTONDOWN, 108, 192, SDL_TOUCH_MOUSEID), Motion(108, 192, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), Vec2(0, 0));

    // A finger lifted frees its id for the next one.
    Frame({Finger(SDL_FINGERUP, 1001, 0.2f, 0.2f)});
    // The finger 2002 still holds id 1, so the new one must take the freed 0 and not a third id.
    Frame({Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f)});
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->position, Vec2(270, 480));
}

TEST_F(SdlInputSourceTest, KeysIgnoreAutoRepeat) {
    Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // The repeat still counts as held but must not look like a new press.
    Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1)});
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    Frame({KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(input.GetKeyUp(Key::Space));

    // Mostly the ends of ranges. SDL puts the digit 0 after 9, so a plain offset counted from 0
    // would map the digits wrongly.
    const std::pair<SDL_Scancode, Key> table[] = {{SDL_SCANCODE_A, Key::A},
                                                  {SDL_SCANCODE_Z, Key::Z},
                                                  {SDL_SCANCODE_1, Key::Digit1},
                                                  {SDL_SCANCODE_0, Key::Digit0},
                                                  {SDL_SCANCODE_F12, Key::F12},
                                                  {SDL_SCANCODE_KP_0, Key::Keypad0},
                                                  {SDL_SCANCODE_LSHIFT, Key::LeftShift}};
    for (const auto& [code, key] : table)
        EXPECT_EQ(SdlInputSource::KeyOf(code), key) << engine::KeyName(key);
}

TEST_F(SdlInputSourceTest, ReleaseAllEndsWhatIsHeld) {
    Frame({Button(SDL_MOUSEBUTTONDOWN, 10, 10), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W),
           Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_TRUE(input.GetMouseButton(0));
    source.ReleaseAll();
    // The releases become visible only once a frame has run.
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    ASSERT_EQ(input.TouchCount(), 1);
    // Canceled and not Ended, so a touch that was cut off can be told from a finger really lifted.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);

    // The ends that arrive late are not passed on a second time.
    Frame({Button(SDL_MOUSEBUTTONUP, 10, 10), KeyEvent(SDL_KEYUP, SDL_SCANCODE_W),
           Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetKeyUp(Key::W));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputSourceTest, WheelNotchesFollowTheFlippedFlag) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Frame({wheel});
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 2));
    // The same event with the flipped flag must give the opposite sign.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Frame({wheel});
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, -2));
}

}  // namespace
