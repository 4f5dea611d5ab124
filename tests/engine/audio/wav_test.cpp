// WAV files as the content folder holds them: the sample formats and rates that load, and
// headers that are refused with a reason rather than read past.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sniper::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Built as text: GCC 12 warns falsely about byte-wise growth of a vector<uint8_t>.
void Put32(std::string& out, uint32_t v) {
    // WAV numbers are little-endian, lowest byte first: 0x00030201 becomes 01 02 03 00.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}

// A file with a format chunk, an unrelated chunk before the data, and `samples` as data.
Bytes Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
    std::string out = "RIFF";
    // Room for the RIFF size, which is known only when all chunks are written and is filled in at
    // the end.
    Put32(out, 0);
    out += "WAVEfmt ";
    Put32(out, 16);
    // The format fields start at byte 20, which puts the channels at 22, the rate at 24 and the
    // bits at 34. The test of bad files patches these offsets, so the layout must not shift.
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * bits / 8);
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, bits);
    out += "LIST";
    Put32(out, 3);
    // The chunk claims three bytes but takes four. A reader that skips only the claimed size would
    // look for the data chunk one byte too early.
    Put32(out, 0x00030201);  // odd size, padded
    out += "data";
    Put32(out, static_cast<uint32_t>(samples.size()));
    out.append(samples.begin(), samples.end());
    std::string riff;
    // The RIFF size leaves out the tag and the size field themselves, hence the 8.
    Put32(riff, static_cast<uint32_t>(out.size() - 8));
    out.replace(4, 4, riff);
    return Bytes(out.begin(), out.end());
}

Bytes Pcm16(const std::vector<int16_t>& values) {
    std::string out;
    for (int16_t v : values)
        Put16(out, static_cast<uint16_t>(v));
    return Bytes(out.begin(), out.end());
}

Bytes Float32(const std::vector<float>& values) {
    std::string out;
    for (float v : values) {
        uint32_t raw;
        // Copies the bit pattern of the float; a cast would convert its value instead.
        std::memcpy(&raw, &v, 4);
        Put32(out, raw);
    }
    return Bytes(out.begin(), out.end());
}

TEST(WavTest, DecodesPcmAndFloatMonoAndStereo) {
    std::string problem;
    // 16-bit samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1.
    auto mono = engine::DecodeWav(Wav(1, 1, 48000, 16, Pcm16({0, 16384, -32768, 32767})), &problem);
    ASSERT_TRUE(mono) << problem;
    EXPECT_EQ(mono->Channels(), 1);
    ASSERT_EQ(mono->Frames(), 4u);
    EXPECT_FLOAT_EQ(mono->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(mono->Samples()[2], -1.0f);

    auto stereo =
        engine::DecodeWav(Wav(3, 2, 48000, 32, Float32({0.25f, -0.25f, 0.5f, -0.5f, 0.75f})), &problem);
    ASSERT_TRUE(stereo) << problem;
    EXPECT_EQ(stereo->Channels(), 2);
    ASSERT_EQ(stereo->Frames(), 2u);  // the half frame at the end is dropped
    EXPECT_FLOAT_EQ(stereo->Left(1), 0.5f);
    EXPECT_FLOAT_EQ(stereo->Right(1), -0.5f);
}

TEST(WavTest, OtherRatesAreResampledToTheMixersRate) {
    // The ramp rises by 10 per sample and ends at 23990, still within 16 bits. Doubling the rate
    // puts output sample 101 at source position 50.5, between 500 and 510, so 505 / 32768 is
    // expected.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 2400; ++i)
        ramp.push_back(static_cast<int16_t>(i * 10));
    std::string problem;
    auto clip = engine::DecodeWav(Wav(1, 1, 24000, 16, Pcm16(ramp)), &problem);
    ASSERT_TRUE(clip) << problem;
    EXPECT_NEAR(clip->Seconds(), 0.1, 1e-3);
    // Between two source samples lies their mean.
    EXPECT_NEAR(clip->Samples()[101], (50 * 10 + 51 * 10) / 2 / 32768.0f, 1e-5f);
}

TEST(WavTest, BadFilesAreRefusedWithTheReason) {
    // Valid in every field and 64 bytes long, so each case below differs from a loadable file in
    // one thing only.
    const Bytes good = Wav(1, 2, 44100, 16, Pcm16({1, 2, 3, 4}));
    auto truncated = [&](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    // Overwrites two bytes, low one first. That is enough to zero the four-byte rate at 24,
    // because 44100 fits in 16 bits and the upper half is zero already.
    auto patched = [&](size_t at, uint16_t value) {
        Bytes bytes = good;
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
        return bytes;
    };
    struct Case {
        Bytes bytes;
        const char* reason;
    };
    // The cuts follow the layout: 12 ends after WAVE, 28 is eight bytes into the sixteen of the
    // format, and 48 is just before the data tag.
    const std::vector<Case> cases = {
        {{}, "no RIFF/WAVE header"},
        {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "no RIFF/WAVE header"},
        {truncated(12), "no format chunk"},
        {truncated(28), "format chunk is truncated"},
        {truncated(48), "no data chunk"},
        {truncated(good.size() - 1), "data chunk is truncated"},
        {patched(22, 3), "not mono or stereo"},
        {patched(22, 0), "not mono or stereo"},
        {patched(34, 8), "neither 16-bit PCM nor 32-bit float"},
        {patched(20, 2), "neither 16-bit PCM nor 32-bit float"},
        {patched(24, 0), "sample rate is out of range"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(engine::DecodeWav(c.bytes, &problem)) << c.reason;
        // The reason only has to occur in the message, which may say more.
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace sniper::testing
