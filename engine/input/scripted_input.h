#pragma once
// ScriptedInput: a deterministic input source for tests and the autoplay bot. Events are
// queued per frame; each poll (one per world frame) delivers the events of the next frame.
//
// The step functions (PointerDown, Tap, Drag, KeyDown, Wait, ...) append to the end of the
// script, each step in its own frame(s) after everything queued before; QueueAt places events
// into a given frame for combinations (two fingers moving together).

#include <deque>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    void Poll(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return mousePresent_; }
    bool TouchSupported() const override { return touchSupported_; }
    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }

    /// Adds an event to frame `frame` of the script (0: the next frame the world runs).
    void QueueAt(int frame, const InputEvent& event);
    /// Number of frames still scripted (trailing frames may be empty waits).
    int PendingFrames() const { return static_cast<int>(frames_.size()); }
    bool Idle() const { return frames_.empty(); }
    void Clear() { frames_.clear(); }

    // ---- steps: one frame each unless stated ----
    /// Primary mouse button down at a pixel (the pointer arrives there without movement).
    void PointerDown(Vec2 pixel);
    /// Mouse moves to a pixel.
    void PointerMove(Vec2 pixel);
    void PointerUp(Vec2 pixel);
    void TouchBegin(int fingerId, Vec2 pixel);
    void TouchMove(int fingerId, Vec2 pixel);
    void TouchEnd(int fingerId, Vec2 pixel);
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Key down, and up in the following frame (2 frames).
    void KeyPress(Key key);
    void Scroll(Vec2 notches);
    /// `frames` frames without events.
    void Wait(int frames);
    /// Down at the pixel, and up there in the following frame (2 frames).
    void Tap(Vec2 pixel, bool useTouch = false, int fingerId = 0);
    /// Down at `from`; then `frames` frames that each move by (to - from) / frames, the last one
    /// reaching `to`; then up at `to` (frames + 2 frames). frames < 1 counts as 1.
    void Drag(Vec2 from, Vec2 to, int frames, bool useTouch = false, int fingerId = 0);

private:
    void Append(const InputEvent& event);

    std::deque<std::vector<InputEvent>> frames_;
    bool mousePresent_ = true;
    bool touchSupported_ = false;
};

}  // namespace engine
