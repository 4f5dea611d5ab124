#pragma once
// Input: the pointer, touch and key state of the current frame. It is a world module: in phase 1
// of every frame it polls its sources and fixes the state that the rest of the frame reads.
//
// The primary pointer is the left mouse button, or on a touch screen the first finger that is
// down (a touch counts as the primary button). Positions are pixels with y up from the
// bottom-left corner of the screen.
//
// A press and its release never fall into the same frame: when a source reports both within
// one frame, the release (and what follows for that device) is kept for the next frame, so
// every press is seen by at least one frame.

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_source.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/loop/world_module.h"
#include "engine/math/types.h"

namespace engine {

class Input : public WorldModule {
public:
    /// Factor from pixels of pointer movement to the "Mouse X" / "Mouse Y" axes.
    static constexpr float kPointerAxisPerPixel = 0.1f;
    /// Factor from wheel notches to the "Mouse ScrollWheel" axis.
    static constexpr float kScrollAxisPerNotch = 0.1f;
    static constexpr int kMouseButtonCount = 3;

    /// The Input module of the current world. A world without one gets one (with no sources) on
    /// this first call; add it before the UI event system so that the UI sees this frame's input.
    static Input& Get();

    /// Adds a source that Input owns and polls every frame.
    template <class S, class... Args>
    S& AddSource(Args&&... args) {
        auto source = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *source;
        sources_.push_back(std::move(source));
        return ref;
    }
    void RemoveSource(const InputSource& source);
    /// Sees each frame's new events from every source, before any is applied (a run recorder).
    void SetEventTap(std::function<void(std::span<const InputEvent>)> tap) { tap_ = std::move(tap); }

    void OnFrameStart(World& world) override;

    // ---- primary pointer ----
    bool PointerHeld() const { return pointerHeld_; }
    /// Went down this frame.
    bool PointerPressed() const { return pointerPressed_; }
    /// Went up this frame.
    bool PointerReleased() const { return pointerReleased_; }
    /// Pixels, y up; the last known place when nothing is down.
    Vec2 PointerPosition() const { return pointerPosition_; }
    /// Pixels moved this frame (mouse movement, or the primary touch's delta).
    Vec2 PointerDelta() const { return pointerDelta_; }

    /// "Mouse X" / "Mouse Y": PointerDelta() x kPointerAxisPerPixel; "Mouse ScrollWheel": wheel
    /// notches x kScrollAxisPerNotch; "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys
    /// and A/D, S/W. An unknown name gives 0 and one error in the log.
    float GetAxis(std::string_view name) const;

    // ---- mouse ----
    Vec2 MousePosition() const { return mousePosition_; }
    /// Held: 0 left, 1 right, 2 middle. Touches do not press mouse buttons.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Wheel notches this frame.
    Vec2 ScrollDelta() const { return scroll_; }

    // ---- touches ----
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touches in the order their fingers went down; a touch that ended this frame is still
    /// listed (phase Ended or Canceled) and gone the next frame. Out of range: a default
    /// touch and an error in the log.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    /// The touch of that finger this frame, or null.
    const Touch* FindTouch(int fingerId) const;

    // ---- keys ----
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// By name ("space", "k", "left shift"); an unknown name is false and logged once.
    bool GetKey(std::string_view name) const { return GetKey(NamedKey(name)); }
    bool GetKeyDown(std::string_view name) const { return GetKeyDown(NamedKey(name)); }
    bool GetKeyUp(std::string_view name) const { return GetKeyUp(NamedKey(name)); }
    /// Any key or mouse button held, or a finger down.
    bool AnyKey() const;
    /// Any key or mouse button went down, or a finger began, this frame.
    bool AnyKeyDown() const;

    // ---- devices ----
    bool MousePresent() const;
    bool TouchSupported() const;
    /// Screen size in pixels of the current world.
    Vec2 ScreenSize() const;

private:
    struct TouchTimes {
        int fingerId;
        double lastReport;
    };
    struct Blocked {
        bool mouse = false;
        std::bitset<kKeyCount> keys;
        std::vector<int> fingers;
    };

    void BeginFrame(double now);
    /// False when the event has to wait for the next frame.
    bool Apply(const InputEvent& event, double now, Blocked& blocked);
    void FixPointer();
    Touch* FindTouchMutable(int fingerId);
    Key NamedKey(std::string_view name) const;
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> carried_;
    std::function<void(std::span<const InputEvent>)> tap_;

    Vec2 mousePosition_{0, 0};
    Vec2 mouseDelta_{0, 0};
    std::array<bool, kMouseButtonCount> mouseHeld_{};
    std::array<bool, kMouseButtonCount> mouseDown_{};
    std::array<bool, kMouseButtonCount> mouseUp_{};
    Vec2 scroll_{0, 0};

    std::vector<Touch> touches_;
    std::vector<TouchTimes> touchTimes_;

    std::bitset<kKeyCount> keyHeld_;
    std::bitset<kKeyCount> keyDown_;
    std::bitset<kKeyCount> keyUp_;

    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    Vec2 pointerPosition_{0, 0};
    Vec2 pointerDelta_{0, 0};
    bool pointerFromTouch_ = false;

    mutable std::set<std::string, std::less<>> reportedNames_;
};

}  // namespace engine
