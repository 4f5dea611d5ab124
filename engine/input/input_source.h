#pragma once
// A producer of platform input events: the window's event pump, or a script (tests, the
// autoplay bot). Input polls every source once per frame, in phase 1 of the frame.

#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events that arrived since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    /// Whether this source has a mouse behind it.
    virtual bool MousePresent() const { return false; }
    /// Whether this source has a touch screen behind it.
    virtual bool TouchSupported() const { return false; }
};

}  // namespace engine
