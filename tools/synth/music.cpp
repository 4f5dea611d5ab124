// The start screen's music loop: Am - F - C - G at 120 bpm, two bars each, 16 s, stereo.
// Notes that ring past the end are wrapped onto the start and the reverb runs in its steady
// state, so the loop is truly periodic and its seam is inaudible.

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/synth/effects.h"
#include "tools/synth/filters.h"
#include "tools/synth/layers.h"
#include "tools/synth/sound_bank.h"

namespace synth {

namespace {

constexpr double kBeat = 0.5;
constexpr double kLength = 32 * kBeat;

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Stereo {
    Samples left, right;
};

// Adds `src` at `at` seconds, panned (-1 left .. 1 right), wrapping past the end onto the start.
void AddWrapped(Stereo& dst, const Samples& src, double at, double gain, double pan) {
    const size_t n = dst.left.size();
    const size_t start = Frames(at);
    const double l = gain * std::cos(0.25 * kPi * (pan + 1.0));
    const double r = gain * std::sin(0.25 * kPi * (pan + 1.0));
    for (size_t i = 0; i < src.size(); ++i) {
        const size_t k = (start + i) % n;
        dst.left[k] += static_cast<float>(src[i] * l);
        dst.right[k] += static_cast<float>(src[i] * r);
    }
}

Samples PadVoice(int midi, double detune, double phase, double gate) {
    const double hz = NoteHz(midi) * detune;
    Oscillator a(phase), b(phase * 0.5);
    LowPass1 lp1, lp2;
    Oscillator sweep(phase);
    return Render(gate + 1.6, [&](double t) {
        const double v = a.Saw(hz) + 0.6 * b.Triangle(hz * 0.5);
        const double cutoff = 900.0 + 400.0 * sweep.Sine(0.25);
        return Adsr(t, 1.1, 1.0, 0.75, 1.5, gate) *
               lp2.Process(lp1.Process(static_cast<float>(v), cutoff), cutoff);
    });
}

Samples Bass(int midi, double gate) {
    const double hz = NoteHz(midi);
    Oscillator a, b;
    LowPass1 lp;
    return Render(gate + 0.3, [&](double t) {
        const double v = a.Sine(hz) + 0.35 * b.Triangle(hz * 2.0);
        return Adsr(t, 0.01, 0.25, 0.6, 0.25, gate) * lp.Process(static_cast<float>(v), 400.0);
    });
}

Samples Kick() {
    Oscillator osc;
    return Render(0.35, [&](double t) {
        const double hz = 45.0 + 70.0 * std::exp(-t / 0.03);
        return AttackDecay(t, 0.002, 0.09) * osc.Sine(hz);
    });
}

Samples Hat(Rng& rng, double tau) {
    HighPass1 hp1, hp2;
    return Render(0.12, [&](double t) {
        return Decay(t, tau) * hp2.Process(hp1.Process(rng.Bipolar(), 7000.0), 7000.0);
    });
}

Samples Bell(int midi) {
    return Ring(1.2, NoteHz(midi), {{1.0, 1.0, 0.45}, {2.0, 0.25, 0.2}, {3.0, 0.1, 0.1}, {4.07, 0.05, 0.05}});
}

// Runs a stateful effect on a periodic signal in its steady state: two passes, keep the second.
template <class F>
void Steady(Samples& s, F&& effect) {
    Samples twice(s);
    twice.insert(twice.end(), s.begin(), s.end());
    effect(twice);
    std::copy(twice.begin() + static_cast<std::ptrdiff_t>(s.size()), twice.end(), s.begin());
}

}  // namespace

Clip MenuMusic() {
    const size_t n = Frames(kLength);
    Stereo mix{Samples(n, 0.0f), Samples(n, 0.0f)};
    struct Chord {
        int root;
        std::array<int, 4> pad;
        std::array<int, 4> arp;
    };
    const std::array<Chord, 4> chords{{
        {45, {57, 60, 64, 69}, {76, 72, 69, 72}},
        {41, {53, 57, 60, 65}, {72, 69, 65, 69}},
        {48, {55, 60, 64, 67}, {72, 67, 64, 67}},
        {43, {55, 59, 62, 67}, {74, 71, 67, 71}},
    }};
    const double chordLength = 8 * kBeat;
    Rng rng(201);
    const Samples kick = Kick();
    for (size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        const double at = c * chordLength;
        for (size_t v = 0; v < chord.pad.size(); ++v) {
            const double pan = -0.6 + 0.4 * static_cast<double>(v);
            AddWrapped(mix, PadVoice(chord.pad[v], 0.997, 0.1 * v, chordLength), at, 0.07, pan);
            AddWrapped(mix, PadVoice(chord.pad[v], 1.003, 0.37 + 0.1 * v, chordLength), at, 0.07, -pan);
        }
        // Bass on the one and the "and" of three, a soft pickup at the end of the second bar.
        for (int bar = 0; bar < 2; ++bar) {
            const double barAt = at + bar * 4 * kBeat;
            AddWrapped(mix, Bass(chord.root, 1.2), barAt, 0.35, 0.0);
            AddWrapped(mix, Bass(chord.root, 0.4), barAt + 2.5 * kBeat, 0.25, 0.0);
        }
        AddWrapped(mix, Bass(chord.root + 7, 0.3), at + 7.5 * kBeat, 0.2, 0.0);
        // A sparse bell figure, a little to each side in turn.
        for (int i = 0; i < 4; ++i) {
            AddWrapped(mix, Bell(chord.arp[static_cast<size_t>(i)]), at + (2 * i + 1) * kBeat, 0.035,
                       i % 2 == 0 ? -0.5 : 0.5);
        }
    }
    for (int beat = 0; beat < 32; ++beat) {
        if (beat % 2 == 0) AddWrapped(mix, kick, beat * kBeat, 0.3, 0.0);
        AddWrapped(mix, Hat(rng, 0.03), (beat + 0.5) * kBeat, 0.035, 0.3);
        AddWrapped(mix, Hat(rng, 0.012), (beat + 0.75) * kBeat, 0.015, -0.3);
    }
    Steady(mix.left, [](Samples& s) { Reverb(s, 0.8, 0.5, 0.35); });
    Steady(mix.right, [](Samples& s) { Reverb(s, 0.78, 0.5, 0.35); });
    // Stored at 24 kHz: stereo at 48 kHz would make this one file larger than all the others.
    for (Samples* ch : {&mix.left, &mix.right}) {
        Samples twice(*ch);
        twice.insert(twice.end(), ch->begin(), ch->end());
        const Samples half = HalfRate(twice);
        ch->assign(half.begin() + static_cast<std::ptrdiff_t>(n / 2), half.end());
    }
    const size_t frames = n / 2;

    for (Samples* ch : {&mix.left, &mix.right}) {
        double mean = 0.0;
        for (float x : *ch)
            mean += x;
        mean /= static_cast<double>(frames);
        for (float& x : *ch)
            x = static_cast<float>(x - mean);
    }
    // Start where the left channel rises through zero and the right is quiet too.
    size_t best = 0;
    double bestCost = 1e9;
    for (size_t i = 0; i < frames; ++i) {
        const float prev = mix.left[(i + frames - 1) % frames];
        if (prev < 0.0f && mix.left[i] >= 0.0f) {
            const double cost = (mix.left[i] - prev) + std::fabs(mix.right[i]);
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
    }
    Clip clip{2, Samples(2 * frames), kRate / 2};
    for (size_t i = 0; i < frames; ++i) {
        clip.samples[2 * i] = mix.left[(best + i) % frames];
        clip.samples[2 * i + 1] = mix.right[(best + i) % frames];
    }
    Normalise(clip.samples, -6.0);
    return clip;
}

}  // namespace synth
