#pragma once
// SdlInputSource: the window's mouse, keyboard and touch screen as input events. The window's
// event pump hands it SDL events; positions become pixels of the drawable with y up from the
// bottom-left. Touches stay touches and the mouse stays the mouse: SDL is told not to make
// mouse events from fingers or fingers from the mouse, and any such event that still arrives
// is dropped, so a tap is never seen twice.

#include <SDL.h>

#include <array>
#include <bitset>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/input/key.h"
#include "engine/math/types.h"

namespace engine {

class SdlInputSource : public InputSource {
public:
    SdlInputSource();

    void Poll(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return true; }
    bool TouchSupported() const override;

    /// Queues the input an SDL event carries; false when it carries none (window events, ...).
    bool HandleEvent(const SDL_Event& event);
    /// The window's size in points and its drawable size in pixels, to convert positions.
    void SetSurfaceSize(IVec2 windowPoints, IVec2 drawablePixels);
    /// Lets go of everything held (the window lost focus, so the ends would never arrive):
    /// buttons and keys come up, fingers are cancelled.
    void ReleaseAll();

    /// The engine key of an SDL scancode (Key::None when it has none).
    static Key KeyOf(SDL_Scancode scancode);

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
        Vec2 position{0, 0};
    };

    Vec2 MousePixel(int x, int y) const;
    Vec2 FingerPixel(float x, float y) const;
    /// The finger's entry, or null.
    Finger* FindFinger(SDL_TouchID touch, SDL_FingerID finger);
    /// The smallest id no finger down uses, so ids stay small and are reused.
    int FreeFingerId() const;

    std::vector<InputEvent> queue_;
    IVec2 windowPoints_{540, 960};
    IVec2 drawablePixels_{540, 960};
    std::array<bool, 3> buttonsHeld_{};
    Vec2 mousePosition_{0, 0};
    std::bitset<kKeyCount> keysHeld_;
    std::vector<Finger> fingers_;
    bool sawTouch_ = false;
};

}  // namespace engine
