// The WAV loader on bytes that are the input. It refuses or decodes; a decoded clip is mono or
// stereo, whole frames, every sample finite and within [-1, 1].

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_harness.h"

namespace sniper::fuzz {

namespace {

// Lowest byte first on every host, as RIFF wants it: 48000 is 0xBB80 and becomes 80 BB 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}

// A 44-byte header followed by the samples. Any `bits` other than 16 writes 32-bit floats, so only
// 16 and 32 give a header that matches its data.
std::string Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int frames) {
    std::string data;
    for (int i = 0; i < frames * channels; ++i) {
        const float value = std::sin(static_cast<float>(i) * 0.3f) * 0.8f;
        if (bits == 16) {
            // Through int16_t first, because converting a negative float straight to an unsigned
            // type is undefined.
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)));
        } else {
            uint32_t raw;
            std::memcpy(&raw, &value, 4);
            Put32(data, raw);
        }
    }
    std::string out = "RIFF";
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's head make 36. With 64 mono 16-bit frames it is 36 + 128 = 164.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * bits / 8);
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, bits);
    out += "data";
    Put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

}  // namespace

std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    for (const std::filesystem::path& file : FilesUnder(ContentDir(), ".wav")) {
        // The seed corpus is one flat folder, so the path becomes part of the name: a/b.wav turns
        // into a_b.wav.
        std::string name = std::filesystem::relative(file, ContentDir()).string();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        seeds.push_back({name, ReadFileBytes(file)});
    }
    seeds.push_back({"pcm16_mono_48k.wav", Wav(1, 1, 48000, 16, 64)});
    seeds.push_back({"pcm16_stereo_22k.wav", Wav(1, 2, 22050, 16, 50)});
    seeds.push_back({"float_stereo_44k.wav", Wav(3, 2, 44100, 32, 40)});
    seeds.push_back({"float_mono_96k.wav", Wav(3, 1, 96000, 32, 30)});
    return seeds;
}

}  // namespace sniper::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sniper::fuzz::Fail;
    std::string problem;
    std::shared_ptr<engine::AudioClip> clip = engine::DecodeWav({data, size}, &problem);
    if (!clip) {
        if (problem.empty()) Fail("a refused WAV file has no reason");
        return 0;
    }
    if (clip->Channels() != 1 && clip->Channels() != 2) Fail("a decoded clip is neither mono nor stereo");
    // The check above leaves only 1 or 2 channels, so the cast cannot meet a negative number.
    if (clip->Samples().size() != clip->Frames() * static_cast<size_t>(clip->Channels()))
        Fail("a decoded clip ends in a partial frame");
    for (float sample : clip->Samples()) {
        // NaN compares false with both bounds, so the range tests alone would let it pass.
        if (!std::isfinite(sample) || sample < -1 || sample > 1) Fail("a decoded sample is out of range");
    }
    return 0;
}
