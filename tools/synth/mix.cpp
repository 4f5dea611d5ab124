/*
 * Sums layers into a buffer and turns the result into a finished sound by one of two routes. A
 * one-shot is high-passed, faded at both ends and centred; a loop has its surplus frames blended
 * over its start and is rotated to a quiet seam. Both routes normalise last, because the earlier
 * steps change the peak.
 */
#include "tools/synth/mix.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/synth/filters.h"

namespace synth {

void AddAt(Samples& dst, const Samples& src, double atSeconds, double gain) {
    const size_t start = Frames(atSeconds);
    for (size_t i = 0; i < src.size() && start + i < dst.size(); ++i) {
        dst[start + i] += static_cast<float>(src[i] * gain);
    }
}

float Peak(const Samples& s) {
    float peak = 0.0f;
    for (float x : s)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

void Normalise(Samples& s, double peakDb) {
    const float peak = Peak(s);
    // Silence and an empty buffer both have peak 0, which would divide by zero below.
    if (peak <= 0.0f) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& x : s)
        x = static_cast<float>(x * gain);
}

namespace {

void RemoveMean(Samples& s) {
    if (s.empty()) return;
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    for (float& x : s)
        x = static_cast<float>(x - mean);
}

}  // namespace

void FinishOneShot(Samples& s, double peakDb) {
    s = HighPassed(s, 18.0);
    // Capping each fade at half the buffer keeps the two from overlapping. At 48 kHz they are 48
    // and 720 frames; a 100-frame sound gets 48 and 50, leaving a body of 2.
    const size_t fadeIn = std::min(s.size() / 2, Frames(0.001));
    const size_t fadeOut = std::min(s.size() / 2, Frames(0.015));
    for (size_t i = 0; i < fadeIn; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) {
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
    // The high pass leaves a little offset on very short, lopsided hits; the fades keep the ends at zero.
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    const size_t body = s.size() - fadeIn - fadeOut;
    if (body > 0) {
        // Only the body is shifted, so it must carry the offset of the whole buffer. With 3840
        // frames the body is 3072, and the mean is scaled by 1.25.
        const double shift = mean * static_cast<double>(s.size()) / static_cast<double>(body);
        for (size_t i = fadeIn; i < s.size() - fadeOut; ++i)
            s[i] = static_cast<float>(s[i] - shift);
    }
    Normalise(s, peakDb);
}

Samples HalfRate(const Samples& s) {
    LowPass2 a, b;
    Samples out(s.size() / 2);
    // The filters must see the samples that are dropped too, since their history runs at the full
    // rate. An odd last frame is left out.
    for (size_t i = 0; i < out.size() * 2; ++i) {
        const float y = b.Process(a.Process(s[i], 9500.0), 9500.0);
        if (i % 2 == 0) out[i / 2] = y;
    }
    return out;
}

Samples FinishLoop(const Samples& rendered, size_t loopFrames, double peakDb, bool halfRate) {
    // The sizes are unsigned, so `rendered` must hold at least `loopFrames` or the subtraction
    // wraps round.
    const size_t overlap = std::min(rendered.size() - loopFrames, loopFrames);
    Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(loopFrames));
    for (size_t i = 0; i < overlap; ++i) {
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(overlap);
        // The squares of the two gains sum to 1, which holds the power steady for unrelated
        // material. At i = 0 the result is almost purely rendered[loopFrames], the frame that
        // naturally follows the loop's last one.
        const double in = std::sin(0.5 * kPi * t), out = std::cos(0.5 * kPi * t);
        loop[i] = static_cast<float>(loop[i] * in + rendered[loopFrames + i] * out);
    }
    if (halfRate) {
        Samples twice(loop);
        twice.insert(twice.end(), loop.begin(), loop.end());
        const Samples half = HalfRate(twice);
        // The first pass only warms up the filters; the second starts from the state the loop's
        // own end leaves behind.
        loop.assign(half.begin() + static_cast<std::ptrdiff_t>(half.size() / 2), half.end());
    }
    RemoveMean(loop);
    // The gentlest rising crossing becomes the first sample, so the seam sits where the wave is near zero.
    size_t best = 0;
    float bestStep = 1e9f;
    for (size_t i = 0; i < loop.size(); ++i) {
        // Adding the size before subtracting 1 makes frame 0 look back at the last frame without
        // going below zero.
        const float prev = loop[(i + loop.size() - 1) % loop.size()];
        if (prev < 0.0f && loop[i] >= 0.0f && loop[i] - prev < bestStep) {
            bestStep = loop[i] - prev;
            best = i;
        }
    }
    // Rotation keeps the cyclic order, so the blended seam stays intact. With no rising crossing,
    // best is 0 and nothing moves.
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
    Normalise(loop, peakDb);
    return loop;
}

}  // namespace synth
