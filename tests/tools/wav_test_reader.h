#pragma once
// Reads back the 16-bit PCM files the synthesiser writes, checking every header field on the way.

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace synth_test {

struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

inline uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

inline bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

/// Empty unless the bytes are a canonical 16-bit PCM WAV at 48 or 24 kHz whose sizes all agree.
inline std::optional<Wav> ReadWav(const std::vector<uint8_t>& b) {
    if (b.size() < 44 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE") || !Tag(b, 12, "fmt ") ||
        !Tag(b, 36, "data")) {
        return std::nullopt;
    }
    const uint32_t channels = Le(b, 22, 2), rate = Le(b, 24, 4), dataBytes = Le(b, 40, 4);
    const bool ok = Le(b, 4, 4) == b.size() - 8 && Le(b, 16, 4) == 16 && Le(b, 20, 2) == 1 &&
                    (channels == 1 || channels == 2) && (rate == 48000 || rate == 24000) &&
                    Le(b, 28, 4) == rate * channels * 2 && Le(b, 32, 2) == channels * 2 &&
                    Le(b, 34, 2) == 16 && dataBytes == b.size() - 44 && dataBytes % (channels * 2) == 0;
    if (!ok) return std::nullopt;
    Wav wav{static_cast<int>(channels), static_cast<int>(rate), std::vector<int16_t>(dataBytes / 2)};
    for (size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<int16_t>(Le(b, 44 + 2 * i, 2));
    return wav;
}

}  // namespace synth_test
