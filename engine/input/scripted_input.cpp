/*
 * Plays a prepared script of input events, held as a queue with one list of events per frame. The
 * step functions add lists at the back, QueueAt writes into a list by position, and Poll removes
 * the front one. Tap, Drag and KeyPress are built from the single steps, so each of their events
 * takes its own frame.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
    if (frames_.empty()) return;
    // Adds after whatever the caller already collected. An empty frame adds nothing but is still
    // used up, which is how Wait delays later steps.
    events.insert(events.end(), frames_.front().begin(), frames_.front().end());
    frames_.pop_front();
}

void ScriptedInput::QueueAt(int frame, const InputEvent& event) {
    frame = std::max(frame, 0);
    // Positions count from the next frame to be polled, so they shift with each Poll. With 1 frame
    // queued, frame 3 grows the script to 4 and leaves 1 and 2 empty.
    if (static_cast<int>(frames_.size()) <= frame) frames_.resize(static_cast<size_t>(frame) + 1);
    frames_[static_cast<size_t>(frame)].push_back(event);
}

void ScriptedInput::Append(const InputEvent& event) {
    frames_.push_back({event});
}

void ScriptedInput::PointerDown(Vec2 pixel) {
    Append(InputEvent::MouseDown(pixel));
}
void ScriptedInput::PointerMove(Vec2 pixel) {
    Append(InputEvent::MouseMove(pixel));
}
void ScriptedInput::PointerUp(Vec2 pixel) {
    Append(InputEvent::MouseUp(pixel));
}
void ScriptedInput::TouchBegin(int fingerId, Vec2 pixel) {
    Append(InputEvent::TouchBegin(fingerId, pixel));
}
void ScriptedInput::TouchMove(int fingerId, Vec2 pixel) {
    Append(InputEvent::TouchMove(fingerId, pixel));
}
void ScriptedInput::TouchEnd(int fingerId, Vec2 pixel) {
    Append(InputEvent::TouchEnd(fingerId, pixel));
}
void ScriptedInput::KeyDown(Key key) {
    Append(InputEvent::KeyDown(key));
}
void ScriptedInput::KeyUp(Key key) {
    Append(InputEvent::KeyUp(key));
}
void ScriptedInput::Scroll(Vec2 notches) {
    Append(InputEvent::Scroll(notches));
}

void ScriptedInput::KeyPress(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInput::Wait(int frames) {
    // A zero or negative count adds nothing.
    for (int i = 0; i < frames; ++i)
        frames_.emplace_back();
}

void ScriptedInput::Tap(Vec2 pixel, bool useTouch, int fingerId) {
    if (useTouch) {
        TouchBegin(fingerId, pixel);
        TouchEnd(fingerId, pixel);
    } else {
        PointerDown(pixel);
        PointerUp(pixel);
    }
}

void ScriptedInput::Drag(Vec2 from, Vec2 to, int frames, bool useTouch, int fingerId) {
    frames = std::max(frames, 1);
    if (useTouch) {
        TouchBegin(fingerId, from);
    } else {
        PointerDown(from);
    }
    // The casts matter, as integer division would give 0 before the last step. A drag from x 0 to
    // 10 in 4 frames moves to 2.5, 5, 7.5 and 10.
    for (int i = 1; i <= frames; ++i) {
        // The last step lands exactly on `to`, so rounding never leaves the drag short.
        Vec2 point =
            i == frames ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        if (useTouch) {
            TouchMove(fingerId, point);
        } else {
            PointerMove(point);
        }
    }
    if (useTouch) {
        TouchEnd(fingerId, to);
    } else {
        PointerUp(to);
    }
}

}  // namespace engine
