// The player's rifle and what its rounds do, plus the enemies' weapons.

#include <cmath>

#include "tools/synth/effects.h"
#include "tools/synth/filters.h"
#include "tools/synth/layers.h"
#include "tools/synth/sound_bank.h"

namespace synth {

namespace {

// A click: a short ringing of high partials over a tick of noise.
Samples Click(double base, uint64_t seed) {
    Rng rng(seed);
    Samples s = Ring(0.06, base, {{1.0, 0.6, 0.006}, {1.73, 0.4, 0.004}, {2.91, 0.3, 0.003}});
    BandPass bp;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] +=
            static_cast<float>(0.8 * Decay(Seconds(i), 0.002) * bp.Process(rng.Bipolar(), base * 1.4, 1.5));
    }
    return s;
}

// A pitch-falling sine: the body of every boom and thump.
Samples Thump(double seconds, double fromHz, double toHz, double sweepTau, double tau) {
    Oscillator osc;
    return Render(seconds, [&](double t) {
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / sweepTau);
        return AttackDecay(t, 0.002, tau) * osc.Sine(hz);
    });
}

}  // namespace

Clip Shot() {
    const double len = 0.8;
    Rng rng(11);
    HighPass1 hp;
    BandPass bp;
    Samples crack = Render(len, [&](double t) {
        const float n = rng.Bipolar();
        return AttackDecay(t, 0.0003, 0.006) * (hp.Process(n, 1800.0) + 0.8 * bp.Process(n, 3200.0, 2.0));
    });
    Drive(crack, 3.0);
    Samples thump = Thump(len, 160.0, 48.0, 0.03, 0.10);
    LowPass1 lp;
    Samples tail = Render(len, [&](double t) {
        return AttackDecay(t, 0.01, 0.22) * lp.Process(rng.Bipolar(), 900.0 + 2500.0 * Decay(t, 0.1));
    });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, crack, 0.0, 1.0);
    AddAt(mix, thump, 0.0, 0.9);
    AddAt(mix, tail, 0.004, 0.5);
    Reverb(mix, 0.45, 0.4, 0.25);
    return OneShot(std::move(mix));
}

Clip Bolt() {
    Samples mix(Frames(0.5), 0.0f);
    AddAt(mix, Click(2300.0, 21), 0.02, 1.0);
    AddAt(mix, Click(2700.0, 22), 0.04, 0.35);
    AddAt(mix, Click(1900.0, 23), 0.26, 0.9);
    AddAt(mix, Click(3100.0, 24), 0.275, 0.5);
    Reverb(mix, 0.2, 0.5, 0.12);
    return OneShot(std::move(mix));
}

Clip BulletWhoosh() {
    // One cycle of an approach and a pass per loop: the band rises, then falls away.
    const double loop = 1.0, extra = 0.1;
    Rng rng(31);
    BandPass bp1, bp2;
    Samples s = Render(loop + extra, [&](double t) {
        const double phase = 2.0 * kPi * t / loop;
        const double centre = 1100.0 * std::pow(2.0, 0.8 * std::sin(phase));
        const double level = 0.55 + 0.45 * std::sin(phase);
        const float n = rng.Bipolar();
        return level * (bp1.Process(n, centre, 1.2) + 0.5 * bp2.Process(n, centre * 2.3, 3.0));
    });
    return Loop(s, loop, -3.0);
}

Clip MetalHit() {
    const double len = 0.8;
    // Ratios of a free metal plate: inharmonic, so it clanks instead of ringing a note.
    Samples body = Ring(len, 430.0,
                        {{1.0, 0.8, 0.16},
                         {2.32, 0.6, 0.11},
                         {3.87, 0.5, 0.07},
                         {5.41, 0.35, 0.05},
                         {7.13, 0.25, 0.035},
                         {9.66, 0.2, 0.02}});
    Rng rng(41);
    HighPass1 hp;
    Samples strike =
        Render(len, [&](double t) { return Decay(t, 0.004) * hp.Process(rng.Bipolar(), 2500.0); });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, body, 0.0, 1.0);
    AddAt(mix, strike, 0.0, 0.9);
    Drive(mix, 1.8);
    Reverb(mix, 0.35, 0.3, 0.18);
    return OneShot(std::move(mix));
}

Clip WeakPointBreak() {
    const double len = 1.0;
    Rng rng(51);
    Samples mix(Frames(len), 0.0f);
    // Shards: many short high pings scattered over the first half second, thinning out.
    for (int i = 0; i < 38; ++i) {
        const double at = 0.45 * std::pow(rng.Range(0.0, 1.0), 1.8);
        const double hz = rng.Range(2600.0, 8500.0);
        const double tau = rng.Range(0.01, 0.05);
        Samples ping = Ring(0.25, hz, {{1.0, 1.0, tau}, {1.51, 0.4, tau * 0.7}});
        AddAt(mix, ping, at, rng.Range(0.15, 0.45) * (1.0 - at));
    }
    HighPass1 hp;
    Samples crash = Render(
        len, [&](double t) { return AttackDecay(t, 0.001, 0.06) * hp.Process(rng.Bipolar(), 3500.0); });
    AddAt(mix, crash, 0.0, 0.8);
    // Fizz: noise gated in random short bursts over a 100 Hz buzz, like a shorting circuit.
    Oscillator buzz;
    BandPass bp;
    double gate = 0.0;
    Samples fizz = Render(len, [&](double t) {
        if (rng.Range(0.0, 1.0) < 0.004) gate = rng.Range(0.3, 1.0);
        gate *= 0.9993;
        const double crackle = bp.Process(rng.Bipolar(), 4200.0, 1.5) * gate;
        const double hum = 0.3 * buzz.Saw(100.0 + 8.0 * std::sin(40.0 * t));
        return AttackDecay(t - 0.05, 0.05, 0.35) * (crackle + hum);
    });
    AddAt(mix, LowPassed(fizz, 6000.0), 0.0, 0.7);
    Reverb(mix, 0.5, 0.2, 0.2);
    return OneShot(std::move(mix));
}

Clip Miss() {
    const double len = 0.6;
    Rng rng(61);
    LowPass1 lp;
    Samples dirt =
        Render(len, [&](double t) { return AttackDecay(t, 0.001, 0.03) * lp.Process(rng.Bipolar(), 700.0); });
    Samples thud = Thump(len, 130.0, 55.0, 0.02, 0.06);
    Oscillator ric;
    Samples ricochet = Render(len, [&](double t) {
        const double hz = 1700.0 + 1900.0 * Decay(t, 0.12) + 60.0 * std::sin(2.0 * kPi * 23.0 * t);
        return AttackDecay(t, 0.01, 0.12) * ric.Sine(hz);
    });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, dirt, 0.0, 1.4);
    AddAt(mix, thud, 0.0, 0.9);
    AddAt(mix, ricochet, 0.03, 0.12);
    Reverb(mix, 0.4, 0.5, 0.2);
    return LowOneShot(std::move(mix));
}

Clip TankShot() {
    const double len = 1.8;
    Rng rng(71);
    LowPass1 lp;
    Samples blast = Render(len, [&](double t) {
        return AttackDecay(t, 0.001, 0.08) * lp.Process(rng.Bipolar(), 400.0 + 4000.0 * Decay(t, 0.03));
    });
    Samples boom = Thump(len, 110.0, 32.0, 0.06, 0.35);
    Drive(boom, 2.0);
    Oscillator whistle;
    BandPass bp;
    Samples shell = Render(len, [&](double t) {
        const double hz = 2600.0 * std::pow(0.45, t / 1.4);
        const double env = SmoothStep(t, 0.0, 0.2) * Decay(t, 0.6);
        return env * (whistle.Sine(hz) + 0.6 * bp.Process(rng.Bipolar(), hz, 6.0));
    });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, blast, 0.0, 1.0);
    AddAt(mix, boom, 0.0, 1.0);
    AddAt(mix, shell, 0.18, 0.12);
    Reverb(mix, 0.7, 0.4, 0.3);
    return LowOneShot(std::move(mix));
}

Clip LaserCharge() {
    // Octave-spaced voices that all glide up one octave per loop, faded in at the bottom and out at
    // the top: the pitch seems to rise forever, so the loop never jumps back down.
    const double loop = 1.0, extra = 0.08;
    const int voices = 5;
    Samples s(Frames(loop + extra), 0.0f);
    for (int v = 0; v < voices; ++v) {
        Oscillator osc(0.13 * v);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = Seconds(i);
            double pos = (v + t / loop) / voices;
            pos -= std::floor(pos);
            const double hz = 180.0 * std::pow(2.0, pos * voices);
            const double level = std::pow(std::sin(kPi * pos), 2.0);
            s[i] += static_cast<float>(level * (osc.Sine(hz) + 0.1 * osc.Sine(hz * 3.0)));
        }
    }
    Rng rng(81);
    BandPass bp;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += 0.08f * bp.Process(rng.Bipolar(), 3000.0, 2.0);
    return Loop(s, loop, -4.0);
}

Clip LaserBurn() {
    // Frequencies that repeat a whole number of times per second, so the crossfade joins like cycles.
    const double loop = 1.0, extra = 0.05;
    Oscillator a, b, c;
    Rng rng(91);
    BandPass bp, crackleBand;
    Samples s = Render(loop + extra, [&](double t) {
        const double buzz = a.Saw(110.0) + 0.7 * b.Saw(111.0) + 0.5 * c.Square(55.0, 0.3);
        const double body =
            bp.Process(static_cast<float>(buzz), 900.0 + 300.0 * std::sin(2.0 * kPi * 3.0 * t), 1.2);
        const float n = rng.Bipolar();
        const double crackle = std::fabs(n) > 0.985 ? n * 3.0 : 0.0;
        return Drive(static_cast<float>(body * 1.5), 2.5) +
               0.4 * crackleBand.Process(static_cast<float>(crackle), 5000.0, 1.0);
    });
    return LowLoop(s, loop, -4.0);
}

}  // namespace synth
