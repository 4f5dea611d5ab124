#pragma once
// SdlAudioDevice: the default output device, float stereo at the mixer's rate, its callback
// pulling buffers from a Mixer. When SDL has no device to give, it logs once and the game runs
// silent. Close it before the mixer goes.

#include <cstdint>

namespace engine {

class Mixer;

class SdlAudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const { return device_ != 0; }

private:
    Mixer& mixer_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
