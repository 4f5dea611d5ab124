/*
 * Produces the raw material of the sounds: repeatable noise from a seeded state, and waveforms
 * read from a phase between 0 and 1. Each waveform call computes its sample first and then
 * advances the phase, so the starting phase is heard and calls must follow sample order.
 */
#include "tools/synth/oscillators.h"

#include <cmath>

namespace synth {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Bipolar() {
    return static_cast<float>(Range(-1.0, 1.0));
}

double Rng::Range(double lo, double hi) {
    // The top 53 bits fill a double's precision exactly, and scaling by 2^-53 gives a value from 0
    // up to but not including 1.
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

Samples Noise(size_t frames, Rng& rng) {
    Samples out(frames);
    for (float& s : out)
        s = rng.Bipolar();
    return out;
}

namespace {

// The polynomial correction that rounds off a step of the naive waveform at phase t.
double PolyBlep(double t, double dt) {
    // Just after the wrap the correction starts at -1, and just before it nears +1. Subtracted
    // from a saw at -1 and +1, both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

void Oscillator::Advance(double hz) {
    phase_ += hz / kRate;
    // floor also brings a phase pushed below zero by a negative frequency back into range.
    phase_ -= std::floor(phase_);
}

float Oscillator::Sine(double hz) {
    const double v = std::sin(2.0 * kPi * phase_);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Saw(double hz) {
    const double dt = std::fabs(hz) / kRate;
    const double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Square(double hz, double duty) {
    const double dt = std::fabs(hz) / kRate;
    double v = phase_ < duty ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects a step: with duty 0.5, phase 0.5
    // becomes 1.0 and wraps to 0.
    double shifted = phase_ + 1.0 - duty;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Triangle(double hz) {
    const double v = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
    Advance(hz);
    return static_cast<float>(v);
}

}  // namespace synth
