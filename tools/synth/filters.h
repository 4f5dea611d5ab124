#pragma once
// Filters. Each keeps its state and takes its cutoff per sample, so sweeps need no extra code.

#include "tools/synth/signal.h"

namespace synth {

class LowPass1 {
public:
    float Process(float x, double hz);

private:
    double y_ = 0.0;
};

class HighPass1 {
public:
    float Process(float x, double hz);

private:
    LowPass1 low_;
};

/// A two-pole low pass with a flat pass band (Q 0.707); steeper than LowPass1, for anti-aliasing.
class LowPass2 {
public:
    float Process(float x, double hz);

private:
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

/// A resonant band pass (two-pole, 0 dB at the centre); `q` sets how narrow and ringing it is.
class BandPass {
public:
    float Process(float x, double hz, double q);

private:
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

Samples LowPassed(const Samples& in, double hz);
Samples HighPassed(const Samples& in, double hz);
Samples BandPassed(const Samples& in, double hz, double q);

}  // namespace synth
