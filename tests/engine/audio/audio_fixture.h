#pragma once
// Clips made in code and a mixer pumped into a buffer, as headless runs use it.

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace sniper::testing {

/// A mono sine of `hz` lasting `seconds`.
inline std::shared_ptr<const engine::AudioClip> Sine(float hz, double seconds, float amplitude = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * engine::AudioClip::kSampleRate);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                                          engine::AudioClip::kSampleRate);
    }
    return std::make_shared<engine::AudioClip>(1, std::move(samples));
}

/// Interleaved stereo output of `seconds` of mixing, in 10 ms buffers like a device's.
inline std::vector<float> Pump(engine::Mixer& mixer, double seconds) {
    constexpr size_t kBlock = engine::Mixer::kSampleRate / 100;
    const auto frames = static_cast<size_t>(seconds * engine::Mixer::kSampleRate);
    std::vector<float> out(frames * 2);
    for (size_t at = 0; at < frames; at += kBlock) {
        mixer.Mix(out.data() + at * 2, std::min(kBlock, frames - at));
    }
    return out;
}

/// Mean square of one channel (0 left, 1 right, -1 both).
inline double Energy(const std::vector<float>& stereo, int channel = -1) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++count;
    }
    return count ? sum / static_cast<double>(count) : 0;
}

/// Sign changes of the left channel.
inline int ZeroCrossings(const std::vector<float>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
    }
    return crossings;
}

}  // namespace sniper::testing
