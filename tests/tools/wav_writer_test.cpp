/*
 * Encodes short clips and reads them back through the strict test reader, which checks the header
 * before the samples are compared.
 */
#include <gtest/gtest.h>

#include "tests/tools/wav_test_reader.h"
#include "tools/synth/wav_writer.h"

namespace {

TEST(WavWriter, HeaderAndSamplesReadBack) {
    struct Case {
        int channels, rate;
        synth::Samples in;
        std::vector<int16_t> out;
    };
    // Full scale is symmetric: -1 gives -32767, not -32768. In the stereo case five samples make
    // two whole frames, so the fifth is dropped. An empty clip must still yield a valid header
    // with no data.
    const Case cases[] = {
        {1, 48000, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f}, {0, 16384, -16384, 32767, -32767}},
        // Out of range clamps instead of wrapping around; a trailing half frame is not written.
        {2, 24000, {1.5f, -2.0f, 0.25f, -0.25f, 0.1f}, {32767, -32767, 8192, -8192}},
        {1, 48000, {}, {}},
    };
    for (const Case& c : cases) {
        const auto bytes = synth::EncodeWav(synth::Clip{c.channels, c.in, c.rate});
        const auto wav = synth_test::ReadWav(bytes);
        ASSERT_TRUE(wav.has_value()) << "channels " << c.channels << ", " << c.in.size() << " samples";
        EXPECT_EQ(wav->channels, c.channels);
        EXPECT_EQ(wav->rate, c.rate);
        EXPECT_EQ(wav->samples, c.out);
    }
}

}  // namespace
