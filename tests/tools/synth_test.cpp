// The rendered sounds: deterministic, within their limits, loops without clicks, and the committed
// files in content/audio equal a fresh render.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/tools/wav_test_reader.h"
#include "tools/synth/sound_bank.h"
#include "tools/synth/wav_writer.h"

namespace {

// Renders each sound once for the whole suite; rendering the music takes a moment.
const std::map<std::string, std::vector<uint8_t>>& Rendered() {
    // Built on the first call and kept, so later tests share the same encoded bytes, keyed by
    // sound name.
    static const auto files = [] {
        std::map<std::string, std::vector<uint8_t>> out;
        for (const synth::Sound& s : synth::AllSounds())
            out[s.name] = synth::EncodeWav(s.render());
        return out;
    }();
    return files;
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double Db(int sample) {
    // Level relative to 32768 as 0 dB. The floor of 1 keeps the logarithm away from zero, so
    // silence gives about -90.3 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(1, std::abs(sample)) / 32768.0);
}

TEST(SynthSounds, RenderingIsDeterministic) {
    for (const synth::Sound& s : synth::AllSounds()) {
        // Renders again and compares with the cached render, so state carried over from one call
        // to the next would show here.
        EXPECT_EQ(synth::EncodeWav(s.render()), Rendered().at(s.name)) << s.name;
    }
}

TEST(SynthSounds, EachIsWithinItsLengthLevelAndOffset) {
    for (const synth::Sound& s : synth::AllSounds()) {
        const auto wav = synth_test::ReadWav(Rendered().at(s.name));
        ASSERT_TRUE(wav.has_value()) << s.name;
        EXPECT_EQ(wav->channels, s.name == "menu_music" ? 2 : 1) << s.name;
        const size_t frames = wav->samples.size() / static_cast<size_t>(wav->channels);
        EXPECT_GT(frames, 0u) << s.name;
        EXPECT_LE(static_cast<double>(frames) / wav->rate, s.maxSeconds) << s.name;
        int peak = 0;
        double sum = 0.0;
        for (int16_t x : wav->samples) {
            // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(x)));
            sum += x;
        }
        // Together the two limits keep the peak sample between 8231 and 29204.
        EXPECT_LE(Db(peak), -1.0) << s.name << " clips";
        EXPECT_GE(Db(peak), -12.0) << s.name << " is nearly silent";
        // The mean may be at most about 65 steps from zero; for stereo it is taken over both
        // channels together.
        EXPECT_LT(std::fabs(sum / static_cast<double>(wav->samples.size())), 0.002 * 32768)
            << s.name << " DC";
        if (!s.loop) {
            // One-shots start and stop at silence, so they never click when played or cut.
            EXPECT_LE(std::abs(wav->samples.front()), 64) << s.name;
            EXPECT_LE(std::abs(wav->samples.back()), 64) << s.name;
        }
    }
}

TEST(SynthSounds, LoopsJoinWithoutAClick) {
    for (const synth::Sound& s : synth::AllSounds()) {
        if (!s.loop) continue;
        const auto wav = synth_test::ReadWav(Rendered().at(s.name));
        ASSERT_TRUE(wav.has_value()) << s.name;
        const size_t ch = static_cast<size_t>(wav->channels), frames = wav->samples.size() / ch;
        for (size_t c = 0; c < ch; ++c) {
            // Picks one channel out of the interleaved samples: in stereo, frame 3 of channel 1 is
            // sample 7.
            auto at = [&](size_t f) { return static_cast<int>(wav->samples[f * ch + c]); };
            int largestStep = 0;
            for (size_t f = 1; f < frames; ++f)
                largestStep = std::max(largestStep, std::abs(at(f) - at(f - 1)));
            // The step heard when the loop wraps from its last frame to its first. It may be no
            // larger than the steepest step inside the sound, so the seam does not stand out from
            // the waveform around it.
            const int seamStep = std::abs(at(0) - at(frames - 1));
            EXPECT_LE(seamStep, largestStep) << s.name << " channel " << c;
            if (c == 0) {
                // The first channel starts on a rising zero crossing.
                EXPECT_LT(at(frames - 1), 0) << s.name;
                EXPECT_GE(at(0), 0) << s.name;
                // The first channel has a tighter limit: with a largest step of 1000 the seam may
                // be 251. The extra 1 leaves room when the integer division rounds down to zero.
                EXPECT_LE(seamStep, largestStep / 4 + 1) << s.name;
            }
        }
    }
}

TEST(SynthSounds, CommittedFilesEqualAFreshRender) {
    const std::string dir = std::string(SNIPER_SOURCE_DIR) + "/content/audio/";
    for (const synth::Sound& s : synth::AllSounds()) {
        // Compared as a plain condition, so a failure prints the message and not the bytes.
        EXPECT_TRUE(ReadBytes(dir + s.name + ".wav") == Rendered().at(s.name))
            << s.name << ".wav differs from a fresh render; run sniper_synth --out content/audio";
    }
    // The readme is generated too, and must match byte for byte.
    const std::string readme = synth::ReadmeText();
    EXPECT_EQ(ReadBytes(dir + "README.md"), std::vector<uint8_t>(readme.begin(), readme.end()));
}

}  // namespace
