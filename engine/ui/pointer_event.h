#pragma once
// PointerEvent: what the UI event system tells an element about a pointer. Components receive
// events through the receiver interfaces (pointer_down_receiver.h, pointer_up_receiver.h,
// click_receiver.h, hover_receiver.h, drag_receiver.h).

#include "engine/math/types.h"

namespace engine {

class Graphic;
class SceneObject;

/// Pointer id of the mouse; touches use their finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
    int pointerId = kMousePointerId;
    /// Pixels, y up.
    Vec2 position{0, 0};
    /// Pixels moved since the last event of this pointer.
    Vec2 delta{0, 0};
    /// Where the pointer went down.
    Vec2 pressPosition{0, 0};
    /// The topmost graphic under the pointer at this event (null when none); valid during the
    /// call only.
    Graphic* hit = nullptr;
};

}  // namespace engine
