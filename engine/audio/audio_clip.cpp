/*
 * Turns the bytes of a WAV file into an AudioClip at the mixer's rate. DecodeWav walks the file's
 * chunks, checks the format it found, converts the samples to floats from -1 to 1 and passes them
 * through Resample to the AudioClip constructor. Every rejection takes the same path: Fail stores
 * the reason and DecodeWav returns null, so a clip exists only once all checks have passed.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

// The channel count is clamped first because the trim below divides by it, and so do Frames() and
// the sample accessors.
AudioClip::AudioClip(int channels, std::vector<float> samples)
    : channels_(std::clamp(channels, 1, 2)), samples_(std::move(samples)) {
    // Drops a trailing partial frame: 5 samples in stereo become 4, so Right() of the last frame
    // stays inside the vector.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

namespace {

// Longest clip a file may decode to: a long music track, not a runaway header.
constexpr uint64_t kMaxOutputSamples = uint64_t{AudioClip::kSampleRate} * 2 * 60 * 10;

// Builds the value byte by byte, least significant first, so neither the host's byte order nor the
// alignment of `p` matters: 80 BB 00 00 (hex) gives 48000. The caller makes sure four bytes are
// there.
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// `problem` may be null when the caller does not want the reason.
bool Fail(std::string* problem, const char* what) {
    if (problem) *problem = what;
    return false;
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Linear interpolation onto the mixer's rate, per channel.
std::vector<float> Resample(const std::vector<float>& in, int channels, uint32_t rate) {
    const size_t frames = in.size() / static_cast<size_t>(channels);
    // The early return for an empty clip also protects `frames - 1` below, which would wrap round
    // at zero.
    if (rate == AudioClip::kSampleRate || frames == 0) return in;
    // Input frames per output frame: a 24000 Hz file gives 0.5, a 96000 Hz file 2.
    const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
    // Counts the output positions that do not pass the last input frame. Three frames at 24000 Hz
    // give floor(2 / 0.5) + 1 = 5, at positions 0, 0.5, 1, 1.5 and 2.
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<float> out(outFrames * static_cast<size_t>(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t a = std::min(static_cast<size_t>(at), frames - 1);
        // On the last input frame there is no next one, so it is blended with itself.
        const size_t b = std::min(a + 1, frames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(a));
        for (int c = 0; c < channels; ++c) {
            const float x = in[a * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const float y = in[b * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = x + (y - x) * t;
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* problem) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    // The size test comes first so that the comparisons never read past a short buffer. The length
    // stored in bytes 4 to 7 is ignored; the span's own size is the limit.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        Fail(problem, "not a WAV file (no RIFF/WAVE header)");
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // Each chunk is a four-byte name, a four-byte size and a body; the loop goes on only while a
    // whole chunk header fits.
    while (at + 8 <= size) {
        const uint32_t chunkSize = U32(data + at + 4);
        const uint8_t* body = data + at + 8;
        const size_t left = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            // Both the declared size and the bytes left must cover 16, because the bit depth is
            // read from body bytes 14 and 15.
            if (chunkSize < 16 || left < 16) {
                Fail(problem, "WAV format chunk is truncated");
                return nullptr;
            }
            format = {U16(body), U16(body + 2), U32(body + 4), U16(body + 14)};
            // The extensible format keeps the real tag in its sub-format.
            if (format.tag == 0xFFFE && chunkSize >= 26 && left >= 26) format.tag = U16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            // A data chunk that runs past the end fails the file, whereas any other overlong chunk
            // just ends the walk below.
            if (chunkSize > left) {
                Fail(problem, "WAV data chunk is truncated");
                return nullptr;
            }
            samples = body;
            sampleBytes = chunkSize;
            // The walk ends at the first data chunk, so a format chunk placed after it is not seen
            // and the file is rejected.
            break;
        }
        if (chunkSize > left) break;
        // Chunk bodies are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
        at += 8 + size_t{chunkSize} + (chunkSize & 1u);
    }
    if (!haveFormat) {
        Fail(problem, "WAV file has no format chunk");
        return nullptr;
    }
    if (!samples) {
        Fail(problem, "WAV file has no data chunk");
        return nullptr;
    }
    if (format.channels != 1 && format.channels != 2) {
        Fail(problem, "WAV file is not mono or stereo");
        return nullptr;
    }
    // The lower limit also keeps the division by the rate below, and the step in Resample, away
    // from zero.
    if (format.rate < 1000 || format.rate > 384000) {
        Fail(problem, "WAV sample rate is out of range");
        return nullptr;
    }
    const bool pcm16 = format.tag == 1 && format.bits == 16;
    const bool float32 = format.tag == 3 && format.bits == 32;
    if (!pcm16 && !float32) {
        Fail(problem, "WAV samples are neither 16-bit PCM nor 32-bit float");
        return nullptr;
    }
    const size_t width = pcm16 ? 2 : 4;
    // Bytes after the last whole sample are ignored.
    const size_t count = sampleBytes / width;
    // Judges the length after resampling, and before anything is allocated for it: 44100 samples
    // at 44100 Hz count as 48000. The limit counts samples, not frames, so mono may last twice as
    // long as stereo.
    const double outSamples = static_cast<double>(count) * AudioClip::kSampleRate / format.rate;
    if (outSamples > static_cast<double>(kMaxOutputSamples)) {
        Fail(problem, "WAV file is too long");
        return nullptr;
    }
    std::vector<float> decoded(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = samples + i * width;
        if (pcm16) {
            // The cast to a signed type restores negative samples: 0x8000 becomes -32768 and then
            // exactly -1, while 32767 ends just below 1.
            decoded[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        } else {
            const uint32_t raw = U32(p);
            float value;
            // Copying the bits reads them as a float without breaking the aliasing rules.
            std::memcpy(&value, &raw, sizeof value);
            decoded[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        }
    }
    decoded.resize(count - count % format.channels);
    return std::make_shared<AudioClip>(format.channels, Resample(decoded, format.channels, format.rate));
}

}  // namespace engine
