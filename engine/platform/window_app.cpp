/*
 * Drives a world from a window's SDL events and a steady clock. Step drains the event queue,
 * measures the time since the previous frame, sleeps off what a frame-rate cap leaves, then runs
 * the world's frame and swaps; Run repeats it. The constructor sizes the screen before any frame
 * and hooks a rumble device into the world's Haptics. The destructor unhooks it, so the world must
 * outlive this object.
 */
#include "engine/platform/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/audio/audio_module.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/platform/sdl_input_source.h"
#include "engine/platform/window.h"
#include "engine/services/haptics.h"

namespace engine {

namespace {

// The first frame has no earlier timestamp to measure from, so it gets this step, about 16.7 ms.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

struct Rumble {
    float strength;
    Uint32 milliseconds;
};

Rumble RumbleOf(HapticPulse pulse) {
    return pulse == HapticPulse::Light ? Rumble{0.35f, 20} : Rumble{0.7f, 40};
}

}  // namespace

WindowApp::WindowApp(World& world, Window& window, SdlInputSource* input)
    : world_(world), window_(window), input_(input) {
    SyncScreen();
    OpenRumble();
    if (AudioModule* audio = world_.FindModule<AudioModule>())
        audio_ = std::make_unique<SdlAudioDevice>(audio->GetMixer());
}

WindowApp::~WindowApp() {
    if (rumble_) {
        // The callback holds the device handle, so it is dropped before the handle closes.
        world_.Statics<Haptics>().output = nullptr;
        SDL_HapticClose(rumble_);
    }
    if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void WindowApp::OpenRumble() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // Kept apart from rumble_: with no usable device the subsystem is still up, and the destructor
    // must shut it down.
    hapticSubsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !rumble_; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            rumble_ = device;
        } else {
            SDL_HapticClose(device);
        }
    }
    if (!rumble_) return;
    Log::Info("window: haptic pulses go to {}", SDL_HapticName(0) ? SDL_HapticName(0) : "a rumble device");
    world_.Statics<Haptics>().output = [device = rumble_](HapticPulse pulse) {
        const Rumble rumble = RumbleOf(pulse);
        SDL_HapticRumblePlay(device, rumble.strength, rumble.milliseconds);
    };
}

void WindowApp::SyncScreen() {
    const IVec2 drawable = window_.DrawableSize();
    Screen& screen = world_.GetScreen();
    // An empty drawable counts as one pixel, so dividing by the screen's size never meets zero.
    screen.width = std::max(1, drawable.x);
    screen.height = std::max(1, drawable.y);
    screen.dpi = window_.Dpi();
    if (input_) input_->SetSurfaceSize(window_.Size(), drawable);
}

void WindowApp::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        // One resize can send several of these events; SyncScreen only copies current values, so
        // repeats do no harm.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            SyncScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (input_) input_->ReleaseAll();
            break;
        default:
            break;
    }
}

bool WindowApp::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            closed_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.windowID == SDL_GetWindowID(window_.Handle())) HandleWindowEvent(event);
        } else if (input_) {
            input_->HandleEvent(event);
        }
    }
    return !closed_;
}

bool WindowApp::Step() {
    if (!PumpEvents()) return false;
    auto now = std::chrono::steady_clock::now();
    double seconds = started_ ? std::chrono::duration<double>(now - lastFrame_).count() : kFirstFrameSeconds;
    // A frame-rate cap the game asked for; with vsync the display sets the pace as well.
    const int target = world_.GetClock().targetFrameRate;
    // With a target of 50 and 12 ms gone, this sleeps about 8 ms. The clock is then read again
    // because a sleep may overrun, and the world must get the time that really passed.
    if (started_ && target > 0 && seconds < 1.0 / target) {
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / target - seconds));
        now = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(now - lastFrame_).count();
    }
    // Taken before the frame runs, so the time spent in RunFrame and Swap counts towards the next
    // interval.
    lastFrame_ = now;
    started_ = true;
    world_.RunFrame(seconds);
    window_.Swap();
    ++frames_;
    return true;
}

int WindowApp::Run(int maxFrames) {
    int ran = 0;
    while ((maxFrames <= 0 || ran < maxFrames) && !world_.QuitRequested()) {
        if (!Step()) break;
        ++ran;
    }
    return ran;
}

}  // namespace engine
