// Menu and reward sounds: short, tonal, and quieter than the battle.

#include <cmath>

#include "tools/synth/effects.h"
#include "tools/synth/filters.h"
#include "tools/synth/layers.h"
#include "tools/synth/sound_bank.h"

namespace synth {

namespace {

// Note 69 is 440 Hz and 12 steps double or halve it, so 57 gives 220 Hz.
double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A soft synth note: detuned triangle and square, low-passed, with a gentle envelope.
Samples Note(int midi, double seconds, double gate, double brightness) {
    const double hz = NoteHz(midi);
    Oscillator a, b, c;
    LowPass1 lp;
    return Render(seconds, [&](double t) {
        // The second triangle is 0.4% sharp, so at 440 Hz the pair beats about 1.8 times a second.
        const double v = a.Triangle(hz) + 0.5 * b.Triangle(hz * 1.004) + 0.25 * c.Square(hz * 2.0, 0.5);
        // The cutoff is a multiple of the pitch, which keeps the tone colour alike across notes.
        // Sound ends 0.35 s after the gate closes, so `seconds` should cover gate + 0.35 for a
        // full release.
        return Adsr(t, 0.008, 0.15, 0.45, 0.35, gate) * lp.Process(static_cast<float>(v), hz * brightness);
    });
}

}  // namespace

Clip UiTap() {
    // A fixed seed makes the noise, and so the clip, the same on each render.
    Rng rng(191);
    LowPass1 lp;
    Samples s = Render(0.08, [&](double t) {
        return AttackDecay(t, 0.0005, 0.006) *
               (0.6 * std::sin(2.0 * kPi * 1500.0 * t) + lp.Process(rng.Bipolar(), 2500.0));
    });
    return OneShot(std::move(s), -9.0);
}

Clip Coin() {
    Samples mix(Frames(0.6), 0.0f);
    const std::initializer_list<Partial> bell{
        {1.0, 1.0, 0.18}, {2.0, 0.35, 0.1}, {3.01, 0.2, 0.06}, {4.2, 0.1, 0.03}};
    AddAt(mix, Ring(0.5, NoteHz(83), bell), 0.0, 0.8);
    // Enters at frame 3600 while the first tone still rings, and ends at 0.575 s, inside the 0.6 s
    // buffer.
    AddAt(mix, Ring(0.5, NoteHz(88), bell), 0.075, 1.0);
    Echo(mix, 0.09, 0.3, 0.25);
    return OneShot(std::move(mix), -4.0);
}

Clip WinStinger() {
    const double len = 1.5;
    Samples mix(Frames(len), 0.0f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Notes start 0.11 s apart but last up to 0.45 s, so they overlap. The last is held
        // longer: it starts at 0.33 s and fades out by 1.28 s.
        AddAt(mix, Note(notes[i], len, last ? 0.6 : 0.1, 5.0), 0.11 * i, last ? 1.0 : 0.75);
    }
    AddAt(mix, Note(60, len, 0.7, 3.0), 0.33, 0.5);
    AddAt(mix, Note(67, len, 0.7, 3.0), 0.33, 0.35);
    AddAt(mix, Ring(1.0, NoteHz(96), {{1.0, 1.0, 0.25}, {2.0, 0.3, 0.1}}), 0.33, 0.15);
    Reverb(mix, 0.6, 0.4, 0.3);
    return OneShot(std::move(mix), -3.0);
}

Clip LoseStinger() {
    const double len = 1.5;
    Samples mix(Frames(len), 0.0f);
    const int notes[] = {67, 63, 60};
    // The last note starts at 0.44 s and its release ends at 1.49 s, just inside the buffer.
    for (int i = 0; i < 3; ++i)
        AddAt(mix, Note(notes[i], len, i == 2 ? 0.7 : 0.18, 2.5), 0.22 * i, 1.0);
    // This one would run to 1.59 s, so AddAt drops its tail and the closing fade in OneShot brings
    // the end to zero.
    AddAt(mix, Note(48, len, 0.8, 2.0), 0.44, 0.6);
    // The last note sags a little, like a sigh.
    Oscillator sag;
    LowPass1 lp;
    Samples droop = Render(len, [&](double t) {
        // Slides from about 130.8 Hz to 125.6 Hz between 0.3 and 1.2 s. The oscillator accumulates
        // phase, so the changing pitch causes no jumps.
        const double hz = NoteHz(48) * (1.0 - 0.04 * SmoothStep(t, 0.3, 1.2));
        return Adsr(t, 0.05, 0.3, 0.5, 0.5, 0.8) * lp.Process(sag.Saw(hz), 500.0);
    });
    AddAt(mix, droop, 0.44, 0.4);
    // The reverb comes before OneShot, whose fades and peak level must apply to the tail as well.
    Reverb(mix, 0.6, 0.5, 0.3);
    return OneShot(std::move(mix), -3.0);
}

}  // namespace synth
