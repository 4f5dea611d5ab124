#pragma once
// WindowApp: the loop of a world in a window — SDL events in (input, resizing, closing), one
// world frame with the real time that passed, the picture out. Haptic pulses go to the first
// rumble device SDL finds, if any. A world with an AudioModule is heard through the default audio
// device.

#include <chrono>
#include <cstdint>
#include <memory>

struct _SDL_Haptic;
union SDL_Event;

namespace engine {

class SdlAudioDevice;
class SdlInputSource;
class Window;
class World;

class WindowApp {
public:
    /// `input` (optional, owned by the world's Input) receives the input events.
    WindowApp(World& world, Window& window, SdlInputSource* input);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    /// Handles the events waiting; false once the window was closed.
    bool PumpEvents();
    /// One frame: events, the world's frame (the real seconds since the last one), then the swap.
    /// False, without running a frame, once the window was closed.
    bool Step();
    /// Steps until the window closes, the game quits or `maxFrames` frames ran (0: no limit);
    /// returns the frames run.
    int Run(int maxFrames = 0);

    /// Copies the window's drawable size (and DPI) to the world's screen and the input source.
    void SyncScreen();
    bool CloseRequested() const { return closed_; }
    int64_t FramesRun() const { return frames_; }

private:
    void HandleWindowEvent(const SDL_Event& event);
    void OpenRumble();

    World& world_;
    Window& window_;
    SdlInputSource* input_ = nullptr;
    std::unique_ptr<SdlAudioDevice> audio_;
    _SDL_Haptic* rumble_ = nullptr;
    bool hapticSubsystem_ = false;
    bool closed_ = false;
    bool started_ = false;
    int64_t frames_ = 0;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace engine
