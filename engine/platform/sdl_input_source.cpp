/*
 * Translates SDL events into the engine's InputEvents and queues them until Poll collects them. It
 * remembers which buttons, keys and fingers are down, so that a release is passed on only after
 * its press and ReleaseAll can close whatever is still held. Positions come out in drawable pixels
 * with y pointing up, which relies on SetSurfaceSize having been given the current window size.
 */
#include "engine/platform/sdl_input_source.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Further
// buttons give -1, which HandleEvent drops.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlInputSource::SdlInputSource() {
    // Each device reports through its own branch of Input; synthesised twins would double taps.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Appends in arrival order and leaves what the caller already has in the list. Each event is
// handed out once.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

bool SdlInputSource::TouchSupported() const {
    // Once a finger has been seen the answer stays true, even if SDL lists no touch device.
    return sawTouch_ || SDL_GetNumTouchDevices() > 0;
}

// Sizes are kept at 1 or more because MousePixel divides by the window size, which could otherwise
// be zero.
void SdlInputSource::SetSurfaceSize(IVec2 windowPoints, IVec2 drawablePixels) {
    windowPoints_ = glm::max(windowPoints, IVec2(1, 1));
    drawablePixels_ = glm::max(drawablePixels, IVec2(1, 1));
}

// Mouse events come in window points from the top left. With an 800 × 600 window on 1600 × 1200
// pixels, (100, 50) becomes (200, 1100).
Vec2 SdlInputSource::MousePixel(int x, int y) const {
    const Vec2 scale = Vec2(drawablePixels_) / Vec2(windowPoints_);
    return {static_cast<float>(x) * scale.x, static_cast<float>(windowPoints_.y - y) * scale.y};
}

// Finger positions come as fractions of the window, so the window size in points plays no part:
// (0.25, 0.25) on 1600 × 1200 pixels is (400, 900).
Vec2 SdlInputSource::FingerPixel(float x, float y) const {
    return {x * static_cast<float>(drawablePixels_.x), (1.0f - y) * static_cast<float>(drawablePixels_.y)};
}

// Both ids must match, so that fingers on different touch devices stay apart. The pointer leads
// into fingers_ and is good only until that list next grows or shrinks.
SdlInputSource::Finger* SdlInputSource::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
    for (Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return &f;
    }
    return nullptr;
}

// Gives the lowest id not in use: with 0 and 2 down, the next finger is 1. Ids stay small and are
// reused after a finger lifts, unlike SDL's own. The loop ends because the list of fingers is
// finite.
int SdlInputSource::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
            return id;
    }
}

// True means the event is of a kind handled here, even if it was dropped and nothing was queued;
// false leaves it to the caller.
bool SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Mouse events SDL makes up from touches are swallowed, as the finger events already
            // report them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            mousePosition_ = MousePixel(event.motion.x, event.motion.y);
            queue_.push_back(InputEvent::MouseMove(mousePosition_));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = ButtonIndex(event.button.button);
            if (button < 0) return true;
            mousePosition_ = MousePixel(event.button.x, event.button.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // An up without its down (pressed before the window had focus) is not passed on.
            if (!down && !buttonsHeld_[static_cast<size_t>(button)]) return true;
            buttonsHeld_[static_cast<size_t>(button)] = down;
            queue_.push_back(down ? InputEvent::MouseDown(mousePosition_, button)
                                  : InputEvent::MouseUp(mousePosition_, button));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 notches(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
            // A flipped wheel reports its values reversed, so negating them gives the same sign
            // convention for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            queue_.push_back(InputEvent::Scroll(notches));
            return true;
        }
        case SDL_FINGERDOWN: {
            sawTouch_ = true;
            const Vec2 position = FingerPixel(event.tfinger.x, event.tfinger.y);
            if (Finger* known = FindFinger(event.tfinger.touchId, event.tfinger.fingerId)) {
                // A second down for a finger already down: the first one's end was lost.
                queue_.push_back(InputEvent::TouchEnd(known->id, known->position));
                known->position = position;
                queue_.push_back(InputEvent::TouchBegin(known->id, position));
                return true;
            }
            // The id is picked before the finger joins the list, otherwise it would have to avoid
            // itself.
            Finger finger{event.tfinger.touchId, event.tfinger.fingerId, FreeFingerId(), position};
            fingers_.push_back(finger);
            queue_.push_back(InputEvent::TouchBegin(finger.id, position));
            return true;
        }
        case SDL_FINGERMOTION: {
            Finger* finger = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            // A finger not on the list, such as one that ReleaseAll has cancelled, stays silent
            // until its next down.
            if (!finger) return true;
            finger->position = FingerPixel(event.tfinger.x, event.tfinger.y);
            queue_.push_back(InputEvent::TouchMove(finger->id, finger->position));
            return true;
        }
        case SDL_FINGERUP: {
            Finger* finger = FindFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (!finger) return true;
            // Queued before the erase, which would leave the pointer referring to another finger
            // or to none.
            queue_.push_back(InputEvent::TouchEnd(finger->id, FingerPixel(event.tfinger.x, event.tfinger.y)));
            fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Scancodes name the physical key, so bindings keep their place on the keyboard
            // whatever the layout.
            const Key key = KeyOf(event.key.keysym.scancode);
            if (key == Key::None) return true;
            const bool down = event.type == SDL_KEYDOWN;
            const size_t index = static_cast<size_t>(key);
            // Auto-repeat is not a new press.
            if (down && (event.key.repeat || keysHeld_[index])) return true;
            // Swallows a release with no recorded press, for instance when ReleaseAll has already
            // reported the key as up.
            if (!down && !keysHeld_[index]) return true;
            keysHeld_[index] = down;
            queue_.push_back(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
            return true;
        }
        default:
            return false;
    }
}

// Ends all input still down, for moments when the real releases may never arrive. Clearing the
// held state as it goes means that a late release from SDL is ignored instead of being reported
// twice. The events are only queued, so they show up at the next Poll.
void SdlInputSource::ReleaseAll() {
    for (size_t button = 0; button < buttonsHeld_.size(); ++button) {
        if (!buttonsHeld_[button]) continue;
        buttonsHeld_[button] = false;
        // No event supplies a position here, so the last one seen is used.
        queue_.push_back(InputEvent::MouseUp(mousePosition_, static_cast<int>(button)));
    }
    for (int k = 0; k < kKeyCount; ++k) {
        if (!keysHeld_[static_cast<size_t>(k)]) continue;
        keysHeld_[static_cast<size_t>(k)] = false;
        queue_.push_back(InputEvent::KeyUp(static_cast<Key>(k)));
    }
    // Touches are cancelled rather than ended, so that a listener can tell this from a finger
    // being lifted.
    for (const Finger& finger : fingers_)
        queue_.push_back(InputEvent::TouchCancel(finger.id));
    fingers_.clear();
}

// The ranges map by offset, which needs both enums to list these keys consecutively and in the
// same order: SDL_SCANCODE_C is two past A, so it becomes the key two past Key::A.
Key SdlInputSource::KeyOf(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    // Zero is left to the table below because SDL puts it after 9, not before 1; the keypad has
    // the same order.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
    static constexpr std::pair<SDL_Scancode, Key> kOthers[] = {
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_DELETE, Key::Delete},
        {SDL_SCANCODE_INSERT, Key::Insert},
        {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},
        {SDL_SCANCODE_PAGEUP, Key::PageUp},
        {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_MINUS, Key::Minus},
        {SDL_SCANCODE_EQUALS, Key::Equals},
        {SDL_SCANCODE_COMMA, Key::Comma},
        {SDL_SCANCODE_PERIOD, Key::Period},
        {SDL_SCANCODE_SLASH, Key::Slash},
        {SDL_SCANCODE_BACKSLASH, Key::Backslash},
        {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
        {SDL_SCANCODE_APOSTROPHE, Key::Quote},
        {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
        {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
        {SDL_SCANCODE_GRAVE, Key::Backquote},
        {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
        {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
        {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
        {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
        {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    };
    for (const auto& [code, key] : kOthers) {
        if (code == scancode) return key;
    }
    // HandleEvent ignores keys that end up here, so a new key needs an entry above before it
    // reports anything.
    return Key::None;
}

}  // namespace engine
