/*
 * Feeds scripted mouse, touch and key events into an Input module and checks what it reports after
 * each simulated frame. Events are queued on the script first and take effect only as world.Frames
 * advances, so the number of frames run between checks is part of every expectation.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "tests/support/test_world.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;

// Members are initialised in declaration order, and each needs the one before it: the module is
// added to the world, and the script is added to the module.
class InputTest : public ::testing::Test {
protected:
    sniper::testing::TestWorld world;
    Input& input = world.World().AddModule<Input>();
    ScriptedInput& script = input.AddSource<ScriptedInput>();
};

TEST_F(InputTest, GetFindsTheWorldsModule) {
    EXPECT_EQ(&Input::Get(), &input);
}

TEST_F(InputTest, MouseDragGivesPerFrameAxes) {
    // 60 px right and 30 px down over 3 frames: 20 and -10 px per frame.
    script.Drag({100, 100}, {160, 70}, 3);
    struct Expected {
        bool held, pressed, released;
        float axisX, axisY;
        Vec2 position;
    };
    // One row per frame: press, three moves, release, idle. The release gets a frame of its own
    // after the last move, with no movement. A step of 20 px reads as 2 on the axis, and y falling
    // from 100 to 90 reads as -1.
    const Expected frames[] = {
        {true, true, false, 0, 0, {100, 100}},  {true, false, false, 2, -1, {120, 90}},
        {true, false, false, 2, -1, {140, 80}}, {true, false, false, 2, -1, {160, 70}},
        {false, false, true, 0, 0, {160, 70}},  {false, false, false, 0, 0, {160, 70}},
    };
    int frame = 0;
    for (const Expected& e : frames) {
        world.Frames(1);
        SCOPED_TRACE(frame++);
        EXPECT_EQ(input.PointerHeld(), e.held);
        EXPECT_EQ(input.PointerPressed(), e.pressed);
        EXPECT_EQ(input.PointerReleased(), e.released);
        EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), e.axisX);
        EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), e.axisY);
        EXPECT_EQ(input.PointerPosition(), e.position);
        EXPECT_EQ(input.GetMouseButton(0), e.held);
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

TEST_F(InputTest, TouchDragGivesPerFrameDeltasAndPhases) {
    script.Drag({200, 300}, {200, 420}, 3, /*useTouch=*/true, /*fingerId=*/7);
    struct Expected {
        int count;
        TouchPhase phase;
        Vec2 delta;
        bool held, pressed, released;
    };
    // The distance is 120 px over 3 frames, so 40 per move. A lifted finger is still counted for
    // one frame with phase Ended, although the pointer is no longer held; it is gone in the next.
    const Expected frames[] = {
        {1, TouchPhase::Began, {0, 0}, true, true, false},
        {1, TouchPhase::Moved, {0, 40}, true, false, false},
        {1, TouchPhase::Moved, {0, 40}, true, false, false},
        {1, TouchPhase::Moved, {0, 40}, true, false, false},
        {1, TouchPhase::Ended, {0, 0}, false, false, true},
        {0, TouchPhase::Began, {0, 0}, false, false, false},
    };
    int frame = 0;
    for (const Expected& e : frames) {
        world.Frames(1);
        SCOPED_TRACE(frame++);
        ASSERT_EQ(input.TouchCount(), e.count);
        EXPECT_EQ(input.PointerHeld(), e.held);
        EXPECT_EQ(input.PointerPressed(), e.pressed);
        EXPECT_EQ(input.PointerReleased(), e.released);
        EXPECT_FALSE(input.GetMouseButton(0));  // touches do not press mouse buttons
        // With no touch there is nothing to fetch, so the phase and delta in the last row are just
        // fillers.
        if (e.count == 0) continue;
        engine::Touch touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, 7);
        EXPECT_EQ(touch.phase, e.phase);
        EXPECT_EQ(touch.deltaPosition, e.delta);
        EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), e.delta.y * Input::kPointerAxisPerPixel);
        // A touch that has just begun has no earlier sample to measure from; after that, the time
        // is one 60 Hz frame.
        if (e.phase == TouchPhase::Began) {
            EXPECT_EQ(touch.deltaTime, 0.0f);
        } else {
            EXPECT_NEAR(touch.deltaTime, 1.0 / 60.0, 1e-6);
        }
    }
    // The last position remains readable after the finger has gone.
    EXPECT_EQ(input.PointerPosition(), Vec2(200, 420));
}

// Press and release are all queued for frame 0. If both took effect at once, code that polls once
// per frame could miss the tap, so the release is expected one frame later for mouse, touch and
// key alike.
TEST_F(InputTest, ReleaseInThePressFrameIsKeptForTheNextFrame) {
    script.QueueAt(0, engine::InputEvent::MouseDown({10, 10}));
    script.QueueAt(0, engine::InputEvent::MouseUp({10, 10}));
    script.QueueAt(0, engine::InputEvent::TouchBegin(1, {50, 50}));
    script.QueueAt(0, engine::InputEvent::TouchEnd(1, {50, 50}));
    script.QueueAt(0, engine::InputEvent::KeyDown(Key::Space));
    script.QueueAt(0, engine::InputEvent::KeyUp(Key::Space));

    world.Frames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));

    world.Frames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));

    world.Frames(1);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.AnyKey());
}

TEST_F(InputTest, SecondFingerDoesNotTakeOverTheFirstOnesPress) {
    script.TouchBegin(0, {100, 100});
    script.TouchBegin(1, {300, 300});
    script.TouchEnd(0, {100, 100});
    script.TouchEnd(1, {300, 300});

    // Each scripted call takes a frame of its own, so both fingers are down after two. The second
    // neither moves the pointer nor counts as a new press.
    world.Frames(2);
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 100));
    EXPECT_FALSE(input.PointerPressed());

    world.Frames(1);  // the first finger lifts; the second keeps the pointer down
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), Vec2(300, 300));
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);

    // The second finger's lift ends the press. It is still counted as an ended touch, while the
    // first has dropped out.
    world.Frames(1);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputTest, KeysByCodeAndName) {
    script.KeyPress(Key::K);
    world.Frames(1);
    // Key names match regardless of case.
    EXPECT_TRUE(input.GetKeyDown("k"));
    EXPECT_TRUE(input.GetKey("K"));
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_FALSE(input.GetKey(Key::Space));
    world.Frames(1);
    EXPECT_TRUE(input.GetKeyUp(Key::K));
    EXPECT_FALSE(input.GetKey(Key::K));

    EXPECT_EQ(engine::KeyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(engine::KeyFromName("return"), Key::Enter);
    EXPECT_EQ(engine::KeyName(Key::F12), "f12");

    // Bad names in data are reported once, not every frame.
    EXPECT_FALSE(input.GetKey("kk"));
    EXPECT_FALSE(input.GetKey("kk"));
    EXPECT_EQ(input.GetAxis("Mouse Z"), 0.0f);
    // Three failed lookups but two distinct bad names, "kk" and "Mouse Z", so two errors.
    EXPECT_EQ(world.Log().Count(engine::LogLevel::Error), 2);
}

TEST_F(InputTest, ScrollAndDevices) {
    script.Scroll({0, 2});
    world.Frames(1);
    // Two scroll units read as 0.2 on the axis, and the delta lasts a single frame.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
    world.Frames(1);
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 0));

    EXPECT_TRUE(input.MousePresent());
    EXPECT_FALSE(input.TouchSupported());
    script.SetTouchSupported(true);
    EXPECT_TRUE(input.TouchSupported());
    EXPECT_EQ(input.ScreenSize(), Vec2(540, 960));
}

}  // namespace
