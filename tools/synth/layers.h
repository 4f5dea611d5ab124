#pragma once
// Building blocks the sound renderers share: render a layer from a function of time, ring a set
// of partials, and wrap a finished layer into a clip.

#include <initializer_list>
#include <utility>

#include "tools/synth/envelopes.h"
#include "tools/synth/mix.h"
#include "tools/synth/oscillators.h"

namespace synth {

/// The one-shots leave a little headroom under -1 dBFS for the rounding to 16 bits.
inline constexpr double kOneShotPeakDb = -1.5;

template <class F>
Samples Render(double seconds, F&& sample) {
    Samples s(Frames(seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(sample(Seconds(i)));
    return s;
}

struct Partial {
    double ratio, gain, tau;
};

/// Decaying sines at `base` times each ratio: bells, clanks and chimes.
inline Samples Ring(double seconds, double base, std::initializer_list<Partial> partials) {
    Samples s(Frames(seconds), 0.0f);
    for (const Partial& p : partials) {
        Oscillator osc;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] += static_cast<float>(p.gain * AttackDecay(Seconds(i), 0.0005, p.tau) *
                                       osc.Sine(base * p.ratio));
        }
    }
    return s;
}

inline Clip OneShot(Samples s, double peakDb = kOneShotPeakDb) {
    FinishOneShot(s, peakDb);
    return Clip{1, std::move(s)};
}

/// For sounds with nothing much above 10 kHz: half the file, no audible loss.
inline Clip LowOneShot(Samples s, double peakDb = kOneShotPeakDb) {
    FinishOneShot(s, peakDb);
    Samples half = HalfRate(s);
    Normalise(half, peakDb);
    return Clip{1, std::move(half), kRate / 2};
}

/// `rendered` must run past `loopSeconds`; the extra is crossfaded over the start.
inline Clip Loop(const Samples& rendered, double loopSeconds, double peakDb = kOneShotPeakDb) {
    return Clip{1, FinishLoop(rendered, Frames(loopSeconds), peakDb)};
}

/// A loop of low sounds, stored at 24 kHz.
inline Clip LowLoop(const Samples& rendered, double loopSeconds, double peakDb = kOneShotPeakDb) {
    return Clip{1, FinishLoop(rendered, Frames(loopSeconds), peakDb, true), kRate / 2};
}

}  // namespace synth
