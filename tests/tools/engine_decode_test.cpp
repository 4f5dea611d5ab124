// The committed sounds load in the game's own decoder, at the length they were made.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/tools/wav_test_reader.h"
#include "tools/synth/sound_bank.h"

namespace {

TEST(SynthSounds, EngineDecodesEveryCommittedFile) {
    const std::string dir = std::string(SNIPER_SOURCE_DIR) + "/content/audio/";
    for (const synth::Sound& s : synth::AllSounds()) {
        std::ifstream file(dir + s.name + ".wav", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
        // The strict test reader goes first and supplies the expected channels and length, so the
        // engine's decoder is measured against a second, independent reading of the same bytes.
        const auto wav = synth_test::ReadWav(bytes);
        ASSERT_TRUE(wav.has_value()) << s.name;
        std::string problem;
        const auto clip = engine::DecodeWav(bytes, &problem);
        ASSERT_NE(clip, nullptr) << s.name << ": " << problem;
        EXPECT_EQ(clip->Channels(), wav->channels) << s.name;
        // Samples are interleaved, so dividing by the channels gives frames. The comparison is in
        // seconds because the file's rate may differ from the engine's: 12000 frames at 24 kHz
        // must come out as 0.5 s of clip, within a millisecond.
        const double seconds = static_cast<double>(wav->samples.size() / wav->channels) / wav->rate;
        EXPECT_NEAR(static_cast<double>(clip->Frames()) / engine::AudioClip::kSampleRate, seconds, 0.001)
            << s.name;
    }
}

}  // namespace
