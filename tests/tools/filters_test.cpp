/*
 * Checks the synthesiser's filters by the gain they give a steady sine, and its noise by
 * repeatability, balance and peak. Each filter case pairs a frequency with a lowest and highest
 * gain, and GainAt measures the value held against them. The noise test draws from separately
 * seeded generators and compares the results sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/filters.h"
#include "tools/synth/mix.h"
#include "tools/synth/oscillators.h"

namespace {

// Gain of a filter on a steady sine, measured after it has settled.
double GainAt(double hz, synth::Samples (*filter)(const synth::Samples&)) {
    // The peak is returned without dividing by the input's level, so it is a gain only because the
    // sine going in is taken to have amplitude 1.
    synth::Oscillator osc;
    synth::Samples in(synth::Frames(0.5));
    for (float& x : in)
        x = osc.Sine(hz);
    const synth::Samples out = filter(in);
    // Only the second half is measured; the filter's start-up transient lies in the first quarter
    // second and could raise the peak.
    const synth::Samples tail(out.begin() + static_cast<std::ptrdiff_t>(out.size() / 2), out.end());
    return synth::Peak(tail);
}

TEST(SynthFilters, PassAndStopWhereTheyShould) {
    struct Case {
        const char* name;
        synth::Samples (*filter)(const synth::Samples&);
        double hz, minGain, maxGain;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer GainAt takes;
    // cutoff and width are therefore fixed inside each one.
    const Case cases[] = {
        {"low pass keeps the bass", [](const synth::Samples& s) { return synth::LowPassed(s, 1000.0); },
         100.0, 0.95, 1.0},
        {"low pass cuts the treble", [](const synth::Samples& s) { return synth::LowPassed(s, 1000.0); },
         12000.0, 0.0, 0.15},
        {"high pass keeps the treble", [](const synth::Samples& s) { return synth::HighPassed(s, 1000.0); },
         12000.0, 0.9, 1.0},
        {"high pass cuts the bass", [](const synth::Samples& s) { return synth::HighPassed(s, 1000.0); },
         50.0, 0.0, 0.1},
        {"band pass is unity at its centre",
         [](const synth::Samples& s) { return synth::BandPassed(s, 2000.0, 5.0); }, 2000.0, 0.97, 1.03},
        {"band pass cuts below", [](const synth::Samples& s) { return synth::BandPassed(s, 2000.0, 5.0); },
         200.0, 0.0, 0.05},
        {"band pass cuts above", [](const synth::Samples& s) { return synth::BandPassed(s, 2000.0, 5.0); },
         15000.0, 0.0, 0.05},
    };
    for (const Case& c : cases) {
        const double gain = GainAt(c.hz, c.filter);
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(SynthNoise, SameSeedSameNoiseOtherSeedOther) {
    synth::Rng a(7), b(7), c(8);
    const synth::Samples na = synth::Noise(1000, a), nb = synth::Noise(1000, b), nc = synth::Noise(1000, c);
    EXPECT_EQ(na, nb);
    EXPECT_NE(na, nc);
    double mean = 0.0;
    for (float x : na)
        mean += x;
    // The thousand samples must sum to less than 100 either way, which a generator leaning to one
    // side would exceed.
    EXPECT_LT(std::fabs(mean / 1000.0), 0.1);
    EXPECT_LE(synth::Peak(na), 1.0f);
}

}  // namespace
