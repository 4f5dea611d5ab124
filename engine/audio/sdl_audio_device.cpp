#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"

namespace engine {

namespace {

void Pull(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (2 * sizeof(float)));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no audio ({}); the game runs silent", SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: short enough for shots to feel immediate
    want.callback = Pull;
    want.userdata = &mixer_;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts, so the mixer always fills float stereo at its own rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        Log::Warning("audio: cannot open an audio device ({}); the game runs silent", SDL_GetError());
        return;
    }
    mixer_.SetPulledByDevice(true);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback thread to end
        mixer_.SetPulledByDevice(false);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
