#pragma once
// One platform input event, as a source hands it to Input. Positions are pixels with y up from
// the bottom-left corner of the screen (a source converts from its platform's convention).

#include "engine/input/key.h"
#include "engine/math/types.h"

namespace engine {

enum class InputEventType {
    MouseMove,    // position
    MouseDown,    // position, button
    MouseUp,      // position, button
    Scroll,       // scroll
    TouchBegin,   // fingerId, position
    TouchMove,    // fingerId, position
    TouchEnd,     // fingerId, position
    TouchCancel,  // fingerId
    KeyDown,      // key
    KeyUp,        // key
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    /// Pixels, y up.
    Vec2 position{0, 0};
    /// Mouse button: 0 primary (left), 1 secondary (right), 2 middle.
    int button = 0;
    int fingerId = 0;
    Key key = Key::None;
    /// Wheel notches: y positive away from the user, x positive to the right.
    Vec2 scroll{0, 0};

    static InputEvent MouseMove(Vec2 position) {
        return {.type = InputEventType::MouseMove, .position = position};
    }
    static InputEvent MouseDown(Vec2 position, int button = 0) {
        return {.type = InputEventType::MouseDown, .position = position, .button = button};
    }
    static InputEvent MouseUp(Vec2 position, int button = 0) {
        return {.type = InputEventType::MouseUp, .position = position, .button = button};
    }
    static InputEvent Scroll(Vec2 notches) { return {.type = InputEventType::Scroll, .scroll = notches}; }
    static InputEvent TouchBegin(int fingerId, Vec2 position) {
        return {.type = InputEventType::TouchBegin, .position = position, .fingerId = fingerId};
    }
    static InputEvent TouchMove(int fingerId, Vec2 position) {
        return {.type = InputEventType::TouchMove, .position = position, .fingerId = fingerId};
    }
    static InputEvent TouchEnd(int fingerId, Vec2 position) {
        return {.type = InputEventType::TouchEnd, .position = position, .fingerId = fingerId};
    }
    static InputEvent TouchCancel(int fingerId) {
        return {.type = InputEventType::TouchCancel, .fingerId = fingerId};
    }
    static InputEvent KeyDown(Key key) { return {.type = InputEventType::KeyDown, .key = key}; }
    static InputEvent KeyUp(Key key) { return {.type = InputEventType::KeyUp, .key = key}; }
};

}  // namespace engine
