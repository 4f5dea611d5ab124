/*
 * Recursive filters that take one sample per call and work out their coefficients afresh each
 * time, so the cutoff can move while a sound plays. The history lives in the object, so one object
 * serves one signal, fed in order. The whole-buffer helpers start a new filter from rest and leave
 * their input untouched.
 */
#include "tools/synth/filters.h"

#include <algorithm>
#include <cmath>

namespace synth {

float LowPass1::Process(float x, double hz) {
    // The share of the old output that is kept: at 1000 Hz it is about 0.877, so 12.3% of the new
    // sample enters. At 0 Hz it would be 1 and the output would never move, hence the lower clamp.
    const double a = std::exp(-2.0 * kPi * std::clamp(hz, 1.0, kRate * 0.45) / kRate);
    y_ = (1.0 - a) * x + a * y_;
    return static_cast<float>(y_);
}

float HighPass1::Process(float x, double hz) {
    return x - low_.Process(x, hz);
}

float LowPass2::Process(float x, double hz) {
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * 0.7071);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b = (1.0 - c) / 2.0;
    const double y = (b * x + 2.0 * b * x1_ + b * x2_ + 2.0 * c * y1_ - (1.0 - alpha) * y2_) / a0;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

float BandPass::Process(float x, double hz, double q) {
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    // A larger q shrinks alpha, which brings the y2_ feedback weight nearer to 1, so the ringing
    // lasts longer. q must be above zero.
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double y = (alpha * x - alpha * x2_ + 2.0 * std::cos(w) * y1_ - (1.0 - alpha) * y2_) / a0;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Samples LowPassed(const Samples& in, double hz) {
    LowPass1 f;
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = f.Process(in[i], hz);
    return out;
}

Samples HighPassed(const Samples& in, double hz) {
    HighPass1 f;
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = f.Process(in[i], hz);
    return out;
}

Samples BandPassed(const Samples& in, double hz, double q) {
    BandPass f;
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = f.Process(in[i], hz, q);
    return out;
}

}  // namespace synth
