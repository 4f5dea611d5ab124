#pragma once
// Sample buffers and time helpers shared by every part of the synthesiser.

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline size_t Frames(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}
inline double Seconds(size_t frame) {
    return static_cast<double>(frame) / kRate;
}

/// A finished sound: interleaved samples, one or two channels.
struct Clip {
    int channels = 1;
    Samples samples;
    /// Low sounds are stored at half rate to keep the files small; the game resamples them on load.
    int rate = kRate;
    size_t FrameCount() const { return samples.size() / static_cast<size_t>(channels); }
};

}  // namespace synth
