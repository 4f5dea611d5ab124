#pragma once
// One finger on a touch screen, as the input state of the current frame sees it.

#include "engine/math/types.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it was lifted this frame (reported for this one frame)
    Canceled,    // the platform took it away this frame (reported for this one frame)
};

struct Touch {
    /// Stays the same for as long as the finger is down.
    int fingerId = 0;
    /// Pixels, y up from the bottom-left corner of the screen.
    Vec2 position{0, 0};
    /// Pixels moved since the previous frame (0 in the frame it began).
    Vec2 deltaPosition{0, 0};
    /// Real seconds since the previous frame's report of this touch (0 in the frame it began).
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
