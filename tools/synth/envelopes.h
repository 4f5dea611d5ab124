#pragma once
// Amplitude envelopes as pure functions of time, so a layer can be shaped without state.

#include <algorithm>
#include <cmath>

namespace synth {

/// Exponential decay with time constant `tau` seconds; 1 at t = 0, 0 before it.
inline double Decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

/// A linear attack into an exponential decay: the shape of most hits.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// Attack, decay to `sustain`, hold while the gate is open (`gate` seconds), then release.
inline double Adsr(double t, double attack, double decay, double sustain, double release, double gate) {
    if (t < 0.0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        const double d = (u - attack) / decay;
        return d >= 1.0 ? sustain : 1.0 + (sustain - 1.0) * d;
    };
    if (t < gate) return held(t);
    const double r = (t - gate) / release;
    return r >= 1.0 ? 0.0 : held(gate) * (1.0 - r);
}

/// A smooth 0..1 rise between `a` and `b`.
inline double SmoothStep(double x, double a, double b) {
    const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return u * u * (3.0 - 2.0 * u);
}

}  // namespace synth
