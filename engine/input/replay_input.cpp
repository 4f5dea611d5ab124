/*
 * Two cursors move forward through the recorded lists; each poll applies the due screens, then
 * appends the due events.
 */
#include "engine/input/replay_input.h"

#include <utility>

#include "engine/loop/world.h"

namespace engine {

ReplayInput::ReplayInput(std::vector<TimedInputEvent> events, std::vector<TimedScreen> screens,
                         bool mousePresent, bool touchSupported)
    : events_(std::move(events)),
      screens_(std::move(screens)),
      mousePresent_(mousePresent),
      touchSupported_(touchSupported) {}

void ReplayInput::Poll(std::vector<InputEvent>& events) {
    // Anything left behind from an earlier frame is handed over now rather than lost.
    while (nextScreen_ < screens_.size() && screens_[nextScreen_].frame <= frame_) {
        // When several screens are due, the last one stays.
        if (World* world = World::TryCurrent()) world->GetScreen() = screens_[nextScreen_].screen;
        ++nextScreen_;
    }
    // Stops at the first later frame, so an out-of-order entry would delay those behind it.
    while (nextEvent_ < events_.size() && events_[nextEvent_].frame <= frame_) {
        events.push_back(events_[nextEvent_].event);
        ++nextEvent_;
    }
    // Advances last, so the first poll delivers frame 0.
    ++frame_;
}

}  // namespace engine
