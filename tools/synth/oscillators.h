#pragma once
// Oscillators and the seeded noise generator. Every oscillator keeps its own phase, so a frequency
// that changes per sample sweeps smoothly instead of jumping.

#include <cstdint>

#include "tools/synth/signal.h"

namespace synth {

/// A small fixed generator (splitmix64): the same seed gives the same noise on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    /// Uniform in [-1, 1).
    float Bipolar();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi);

private:
    uint64_t state_;
};

/// White noise, `frames` long.
Samples Noise(size_t frames, Rng& rng);

class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    float Sine(double hz);
    /// Band-limited with polyBLEP so high notes do not alias into hiss.
    float Saw(double hz);
    float Square(double hz, double duty = 0.5);
    float Triangle(double hz);

private:
    void Advance(double hz);
    double phase_;
};

}  // namespace synth
