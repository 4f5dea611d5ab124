/*
 * Effects that change a sample buffer in place and keep its length, so echoes and reverb that
 * would ring past the end are cut off. Drive bends each sample on its own, Echo mixes in a
 * decaying repeat, and Reverb sends the signal through parallel combs and then two allpasses in
 * series.
 */
#include "tools/synth/effects.h"

#include <array>
#include <cmath>

namespace synth {

// Dividing by tanh(drive) keeps -1 and 1 where they are while lifting what lies between: 0.5 at
// drive 2 becomes about 0.79. The drive must not be zero, which would divide zero by zero.
float Drive(float x, double drive) {
    return static_cast<float>(std::tanh(x * drive) / std::tanh(drive));
}

void Drive(Samples& s, double drive) {
    for (float& x : s)
        x = Drive(x, drive);
}

void Echo(Samples& s, double delaySeconds, double feedback, double wet) {
    const size_t d = Frames(delaySeconds);
    if (d == 0) return;
    Samples line(s.size(), 0.0f);
    // Each repeat feeds the next: at feedback 0.5 a single 1 returns as 0.5 after d samples and
    // 0.25 after 2d. The dry signal is mixed only afterwards, so this loop reads it unchanged.
    for (size_t i = d; i < s.size(); ++i)
        line[i] = static_cast<float>((s[i - d] + line[i - d]) * feedback);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += static_cast<float>(wet * line[i]);
}

namespace {

class Comb {
public:
    Comb(size_t length, double feedback, double damp)
        : buffer_(length, 0.0f), feedback_(feedback), damp_(damp) {}
    float Process(float x) {
        const float out = buffer_[index_];
        // A low-pass inside the loop, so treble fades faster than bass with each pass; higher damp
        // darkens the tail sooner.
        filtered_ = out * (1.0 - damp_) + filtered_ * damp_;
        buffer_[index_] = static_cast<float>(x + filtered_ * feedback_);
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

private:
    Samples buffer_;
    double feedback_, damp_, filtered_ = 0.0;
    size_t index_ = 0;
};

class Allpass {
public:
    explicit Allpass(size_t length) : buffer_(length, 0.0f) {}
    float Process(float x) {
        const float delayed = buffer_[index_];
        const float out = -kGain * x + delayed;
        buffer_[index_] = x + kGain * out;
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

private:
    static constexpr float kGain = 0.6f;
    Samples buffer_;
    size_t index_ = 0;
};

}  // namespace

void Reverb(Samples& s, double size, double damp, double wet) {
    // Mutually prime delays, so the echoes never line up into a metallic ring.
    constexpr std::array<double, 4> kCombMs{29.7, 37.1, 41.1, 43.7};
    // Size 0 to 1 maps to 0.70 to 0.97. It has to stay below 1 for the tail to die away.
    const double feedback = 0.70 + 0.27 * size;
    std::array<Comb, 4> combs{
        Comb(Frames(kCombMs[0] / 1000), feedback, damp), Comb(Frames(kCombMs[1] / 1000), feedback, damp),
        Comb(Frames(kCombMs[2] / 1000), feedback, damp), Comb(Frames(kCombMs[3] / 1000), feedback, damp)};
    Allpass a1(Frames(0.0050)), a2(Frames(0.0017));
    for (float& x : s) {
        float sum = 0.0f;
        for (Comb& c : combs)
            sum += c.Process(x);
        const float tail = a2.Process(a1.Process(sum * 0.25f));
        x += static_cast<float>(wet * tail);
    }
}

}  // namespace synth
