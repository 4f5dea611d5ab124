/*
 * Turns queued device events into per-frame input state that the query methods read. Each frame
 * first clears the one-frame flags and deltas, then applies events held over from the frame
 * before, then those newly polled from the sources. An event that would hide a press or release
 * from the current frame is held over, along with later events that must stay behind it. Once the
 * events are applied, mouse and touches are merged into a single pointer, so game code can treat a
 * finger like the left button.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

// A finished touch stays in the list for the rest of its frame so that queries can see the end;
// BeginFrame drops it in the next one.
bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// Adds the module to the current world on first use, so the state belongs to that world and not to
// the process.
Input& Input::Get() {
    World& world = World::Current();
    if (auto* input = world.FindModule<Input>()) return *input;
    return world.AddModule<Input>();
}

// Matches by address and destroys the source, so the caller's reference is dead afterwards. Events
// it already delivered that are still held over will be applied.
void Input::RemoveSource(const InputSource& source) {
    std::erase_if(sources_, [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; });
}

void Input::OnFrameStart(World& world) {
    const double now = world.GetClock().realTime;
    BeginFrame(now);

    pending_.clear();
    // After the swap carried_ is empty and ready for this frame's leftovers, and held-over events
    // stand ahead of new ones, which preserves their order.
    pending_.swap(carried_);
    const size_t carried = pending_.size();
    for (auto& source : sources_)
        source->Poll(pending_);
    // Only the newly polled part is passed on, so an event held over for several frames is not
    // seen again. The tap runs before Apply and also sees events that will then be held back.
    if (tap_) tap_(std::span<const InputEvent>(pending_).subspan(carried));

    Blocked blocked;
    for (const InputEvent& event : pending_) {
        if (!Apply(event, now, blocked)) carried_.push_back(event);
    }
    FixPointer();
}

// Held buttons and keys are kept; only what describes a single frame is cleared. This has to run
// before any event is applied, or new presses would be wiped.
void Input::BeginFrame(double now) {
    mouseDelta_ = {0, 0};
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    scroll_ = {0, 0};
    keyDown_.reset();
    keyUp_.reset();

    for (size_t i = 0; i < touches_.size();) {
        if (IsOver(touches_[i].phase)) {
            // touchTimes_ runs parallel to touches_, so both lose the same index. The index is not
            // advanced, as the next touch has moved into its place.
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchTimes_.erase(touchTimes_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Touch& touch = touches_[i];
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
        // lastReport is renewed every frame, so deltaTime is the real time since the previous
        // frame, even for a finger that did not move.
        touch.deltaTime = static_cast<float>(now - touchTimes_[i].lastReport);
        touchTimes_[i].lastReport = now;
        ++i;
    }
}

// Returns true when the event is used up, which includes ignored ones, and false when it must be
// retried next frame. `blocked` lives for one frame and records which mouse, finger or key already
// has a waiting event, so that later events of the same one cannot overtake it.
bool Input::Apply(const InputEvent& event, double now, Blocked& blocked) {
    auto blockFinger = [&](int finger) {
        blocked.fingers.push_back(finger);
        return false;
    };
    auto fingerBlocked = [&](int finger) {
        return std::find(blocked.fingers.begin(), blocked.fingers.end(), finger) != blocked.fingers.end();
    };

    switch (event.type) {
        case InputEventType::MouseMove:
            if (blocked.mouse) return false;
            pointerFromTouch_ = false;
            // Several moves in a frame add up: 100 to 103 to 110 gives a delta of 10.
            mouseDelta_ += event.position - mousePosition_;
            mousePosition_ = event.position;
            return true;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp: {
            if (blocked.mouse) return false;
            // Reported as used up, since holding it back would retry it in every later frame.
            if (!ValidButton(event.button)) return true;
            const bool down = event.type == InputEventType::MouseDown;
            // Down, up, down arriving together spread over three frames: the first down now, the
            // up next frame, the second down in the frame after. One flag covers the whole mouse,
            // so moves and other buttons wait too, and each click keeps its position. Scrolling is
            // not delayed.
            const int b = event.button;
            // A second change of the same button in one frame waits for the next frame.
            if (down ? mouseUp_[b] : mouseDown_[b]) {
                blocked.mouse = true;
                return false;
            }
            // A button event places the pointer without counting as movement: a real pointer
            // has already reported its motion, a scripted one arrives there.
            mousePosition_ = event.position;
            pointerFromTouch_ = false;
            // No change of state means no press or release flag, though the pointer has still been
            // placed.
            if (mouseHeld_[b] == down) return true;
            mouseHeld_[b] = down;
            (down ? mouseDown_ : mouseUp_)[b] = true;
            return true;
        }
        case InputEventType::Scroll:
            scroll_ += event.scroll;
            return true;
        case InputEventType::TouchBegin: {
            if (fingerBlocked(event.fingerId)) return false;
            if (Touch* existing = FindTouchMutable(event.fingerId)) {
                // The lifted touch still occupies this finger id until the next BeginFrame, so the
                // new contact waits; otherwise two entries would share one id.
                if (IsOver(existing->phase)) return blockFinger(event.fingerId);
                return true;  // already down
            }
            touches_.push_back(
                Touch{.fingerId = event.fingerId, .position = event.position, .phase = TouchPhase::Began});
            touchTimes_.push_back(TouchTimes{event.fingerId, now});
            return true;
        }
        case InputEventType::TouchMove:
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel: {
            if (fingerBlocked(event.fingerId)) return false;
            Touch* touch = FindTouchMutable(event.fingerId);
            if (!touch || IsOver(touch->phase)) return true;
            // The Began phase must last a full frame, so even a move waits. A quick tap thus shows
            // Began in one frame and Ended in the next.
            if (touch->phase == TouchPhase::Began) return blockFinger(event.fingerId);
            // A cancel keeps the last known position; its own position is not used.
            if (event.type != InputEventType::TouchCancel) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
            }
            if (event.type == InputEventType::TouchMove) {
                touch->phase = TouchPhase::Moved;
            } else {
                touch->phase =
                    event.type == InputEventType::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            return true;
        }
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const int k = static_cast<int>(event.key);
            if (k <= 0 || k >= kKeyCount) return true;
            // Blocking is per key, so a fast double press of one key does not delay the others.
            if (blocked.keys[k]) return false;
            const bool down = event.type == InputEventType::KeyDown;
            if (down ? keyUp_[k] : keyDown_[k]) {
                blocked.keys[k] = true;
                return false;
            }
            if (keyHeld_[k] == down) return true;  // key repeat, or a release without a press
            keyHeld_[k] = down;
            (down ? keyDown_ : keyUp_)[k] = true;
            return true;
        }
    }
    return true;
}

// Derives the pointer from the final state of the frame, so it must follow all events. The first
// touch in the list that is still down leads. If it lifts while another finger is down, that
// finger takes over: the position jumps, but the delta is the new finger's own and no release is
// reported.
void Input::FixPointer() {
    const bool wasHeld = pointerHeld_;
    const Touch* primary = nullptr;
    for (const Touch& touch : touches_) {
        if (!IsOver(touch.phase)) {
            primary = &touch;
            break;
        }
    }
    if (!primary && !touches_.empty()) primary = &touches_.front();  // the last finger just lifted

    if (primary) {
        pointerPosition_ = primary->position;
        pointerDelta_ = primary->deltaPosition;
        pointerHeld_ = !IsOver(primary->phase) || mouseHeld_[0];
        // Remembers that touch placed the pointer. Only a mouse move or a valid button event gives
        // it back to the mouse, so it does not snap to an old mouse position when the finger
        // lifts.
        pointerFromTouch_ = true;
    } else if (pointerFromTouch_) {
        // The last finger has gone: the pointer stays where it was lifted.
        pointerDelta_ = {0, 0};
        pointerHeld_ = mouseHeld_[0];
    } else {
        pointerPosition_ = mousePosition_;
        pointerDelta_ = mouseDelta_;
        pointerHeld_ = mouseHeld_[0];
    }
    // Press and release come from comparing with the previous frame, so changing between finger
    // and left button without a gap gives neither.
    pointerPressed_ = pointerHeld_ && !wasHeld;
    pointerReleased_ = !pointerHeld_ && wasHeld;
}

// The mouse axes read the merged pointer, so dragging a finger drives them as well. Opposite
// direction keys held together cancel to 0. An unknown name gives 0 and is logged once, using a
// set shared with NamedKey.
float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x * kPointerAxisPerPixel;
    if (name == "Mouse Y") return pointerDelta_.y * kPointerAxisPerPixel;
    if (name == "Mouse ScrollWheel") return scroll_.y * kScrollAxisPerNotch;
    if (name == "Horizontal") {
        float right = GetKey(Key::Right) || GetKey(Key::D) ? 1.0f : 0.0f;
        float left = GetKey(Key::Left) || GetKey(Key::A) ? 1.0f : 0.0f;
        return right - left;
    }
    if (name == "Vertical") {
        float up = GetKey(Key::Up) || GetKey(Key::W) ? 1.0f : 0.0f;
        float down = GetKey(Key::Down) || GetKey(Key::S) ? 1.0f : 0.0f;
        return up - down;
    }
    if (reportedNames_.insert(std::string(name)).second) Log::Error("Input: unknown axis \"{}\"", name);
    return 0;
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && mouseHeld_[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouseDown_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouseUp_[button];
}

// Returns a copy. An index is good for the current frame only, because removing finished touches
// shifts the later ones; follow a finger by its id instead.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input: no touch {} (touch count {})", index, TouchCount());
        return Touch{};
    }
    return touches_[index];
}

// The pointer refers into the touch list and must not be kept into the next frame, when entries
// are added and removed.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : touches_) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

Touch* Input::FindTouchMutable(int fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

// The range test comes first because indexing the key bits is unchecked; an out-of-range key
// simply reads as not held.
bool Input::GetKey(Key key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && keyHeld_[k];
}
bool Input::GetKeyDown(Key key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && keyDown_[k];
}
bool Input::GetKeyUp(Key key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && keyUp_[k];
}

Key Input::NamedKey(std::string_view name) const {
    Key key = KeyFromName(name);
    if (key == Key::None && reportedNames_.insert(std::string(name)).second) {
        Log::Error("Input: unknown key name \"{}\"", name);
    }
    return key;
}

// Counts mouse buttons and fingers as well as keys. A finger lifted this frame no longer counts.
bool Input::AnyKey() const {
    if (keyHeld_.any()) return true;
    if (std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end()) return true;
    return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !IsOver(t.phase); });
}

bool Input::AnyKeyDown() const {
    if (keyDown_.any()) return true;
    if (std::find(mouseDown_.begin(), mouseDown_.end(), true) != mouseDown_.end()) return true;
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool Input::MousePresent() const {
    return std::any_of(sources_.begin(), sources_.end(), [](const auto& s) { return s->MousePresent(); });
}

bool Input::TouchSupported() const {
    return std::any_of(sources_.begin(), sources_.end(), [](const auto& s) { return s->TouchSupported(); });
}

// Without a current world the size is 0 by 0, so check before dividing by it.
Vec2 Input::ScreenSize() const {
    World* world = World::TryCurrent();
    if (!world) return {0, 0};
    const Screen& screen = world->GetScreen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

}  // namespace engine
