/*
 * Turns a clip into the bytes of a PCM WAV and puts bytes on disk, as two separate steps.
 * EncodeWav works out the full length first, a 44-byte header plus two bytes per sample, then
 * fills one buffer strictly in file order. WriteFile knows nothing of the format and writes what
 * it is given.
 */
#include "tools/synth/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace synth {

namespace {

// Writes into a buffer sized up front: the layout is fixed, so there is nothing to grow.
class ByteWriter {
public:
    explicit ByteWriter(size_t size) : bytes_(size, 0) {}
    void U16(uint32_t v) {
        bytes_[at_++] = static_cast<uint8_t>(v & 0xFF);
        bytes_[at_++] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i)
            bytes_[at_++] = static_cast<uint8_t>(tag[i]);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeWav(const Clip& clip) {
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const size_t samples = clip.FrameCount() * channels;
    const uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
    ByteWriter out(44 + dataBytes);
    out.Tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36: 100 samples give 236.
    out.U32(36 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(channels);
    const uint32_t rate = static_cast<uint32_t>(clip.rate);
    out.U32(rate);
    out.U32(rate * channels * 2);
    out.U16(channels * 2);
    out.U16(16);
    out.Tag("data");
    out.U32(dataBytes);
    for (size_t i = 0; i < samples; ++i) {
        // Clamping before scaling keeps loud samples from wrapping in the 16-bit cast; 0.5 becomes
        // 16383.5 and rounds to 16384.
        const long v = std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f);
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out.Take();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace synth
