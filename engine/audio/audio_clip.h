#pragma once
// AudioClip: decoded sound, mono or stereo float samples (interleaved) at the mixer's rate. Files
// of other rates are resampled when they load, so the mixer never converts rates itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr int kSampleRate = 48000;

    /// `samples` interleaved, `channels` 1 or 2; a trailing partial frame is dropped.
    AudioClip(int channels, std::vector<float> samples);

    int Channels() const { return channels_; }
    size_t Frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
    const std::vector<float>& Samples() const { return samples_; }
    /// One frame folded to mono.
    float Mono(size_t frame) const {
        const float* f = samples_.data() + frame * static_cast<size_t>(channels_);
        return channels_ == 1 ? f[0] : 0.5f * (f[0] + f[1]);
    }
    float Left(size_t frame) const { return samples_[frame * static_cast<size_t>(channels_)]; }
    float Right(size_t frame) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channels_ - 1)];
    }

private:
    int channels_;
    std::vector<float> samples_;
};

/// A clip from a WAV file (16-bit PCM or 32-bit float, mono or stereo, any rate). Null with the
/// reason in `problem` for anything else, including a truncated file.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* problem);

}  // namespace engine
