#pragma once
// ReplayInput: plays back the input of a recorded run. Each event comes in the frame it was
// recorded in (0: the first frame that polls this source), and a recorded screen (size,
// DPI, safe area) takes effect at the start of its frame, before anything of that frame reads
// it. Frames are counted by polls, one per world frame.

#include <cstdint>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/loop/screen.h"

namespace engine {

struct TimedInputEvent {
    int64_t frame = 0;
    InputEvent event;
};

struct TimedScreen {
    int64_t frame = 0;
    Screen screen;
};

class ReplayInput : public InputSource {
public:
    /// Both lists in frame order (a reader refuses files out of order).
    ReplayInput(std::vector<TimedInputEvent> events, std::vector<TimedScreen> screens, bool mousePresent,
                bool touchSupported);

    void Poll(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return mousePresent_; }
    bool TouchSupported() const override { return touchSupported_; }

private:
    std::vector<TimedInputEvent> events_;
    std::vector<TimedScreen> screens_;
    size_t nextEvent_ = 0;
    size_t nextScreen_ = 0;
    int64_t frame_ = 0;
    bool mousePresent_;
    bool touchSupported_;
};

}  // namespace engine
