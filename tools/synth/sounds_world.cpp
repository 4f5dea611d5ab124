// What happens in the city: explosions, robots, vehicles, citizens, buildings.

#include <algorithm>
#include <cmath>

#include "tools/synth/effects.h"
#include "tools/synth/filters.h"
#include "tools/synth/layers.h"
#include "tools/synth/sound_bank.h"

namespace synth {

namespace {

// The oscillator sits outside the lambda, so its state carries from sample to sample while the
// pitch slides with a fixed 80 ms constant: from 90 to 30 Hz it passes 30 + 60 * 0.37, about 52
// Hz, after 80 ms.
Samples Boom(double seconds, double fromHz, double toHz, double tau) {
    Oscillator osc;
    return Render(seconds, [&](double t) {
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / 0.08);
        return AttackDecay(t, 0.003, tau) * osc.Sine(hz);
    });
}

// Falling pieces: short band-passed knocks at random times, rarer and quieter as time goes on.
Samples Clatter(double seconds, int pieces, double spread, double lowHz, double highHz, uint64_t seed) {
    // One generator supplies both the piece parameters and the noise inside each knock, so a new
    // knock length or order of draws changes every later piece.
    Rng rng(seed);
    Samples mix(Frames(seconds), 0.0f);
    for (int i = 0; i < pieces; ++i) {
        // The power crowds pieces towards the start: a draw of 0.5 lands at 0.35 of the spread.
        // Knocks last 0.2 s, so the buffer needs spread + 0.2 seconds to hold a late one whole.
        const double at = spread * std::pow(rng.Range(0.0, 1.0), 1.5);
        const double hz = rng.Range(lowHz, highHz);
        const double tau = rng.Range(0.008, 0.04);
        BandPass bp;
        Samples knock =
            Render(0.2, [&](double t) { return Decay(t, tau) * bp.Process(rng.Bipolar(), hz, 4.0); });
        Samples ring = Ring(0.2, hz * 0.8, {{1.0, 0.3, tau}, {2.7, 0.15, tau * 0.5}});
        AddAt(knock, ring, 0.0, 1.0);
        // On top of the random level, the gain falls from 1 to 0.4 across the spread, which must
        // be above zero because it divides here.
        AddAt(mix, knock, at, rng.Range(0.3, 1.0) * (1.0 - 0.6 * at / spread));
    }
    return mix;
}

// A sung "ah": a buzzing glottal saw through three vowel formants, with vibrato, jitter and breath.
Clip Scream(double f0, double len, double vibratoHz, uint64_t seed) {
    Rng rng(seed);
    Oscillator glottis, vibrato;
    BandPass f1, f2, f3;
    LowPass1 breath;
    double jitter = 0.0;
    Samples s = Render(len, [&](double t) {
        // The two weights sum to 1, so jitter stays within the range of the raw noise and the
        // pitch wanders instead of hopping at each sample.
        jitter = 0.995 * jitter + 0.005 * rng.Bipolar();
        // Pitch climbs to 1.25 times f0 in 0.12 s, then sinks from 35% of the length to 0.95
        // times: 430 Hz goes to about 538, then 409.
        const double contour = 1.0 + 0.25 * SmoothStep(t, 0.0, 0.12) - 0.3 * SmoothStep(t, 0.35 * len, len);
        const double hz = f0 * contour * (1.0 + 0.03 * vibrato.Sine(vibratoHz) + 0.4 * jitter);
        // Breath joins the saw ahead of the formants, so the same vowel shapes both.
        const double source = glottis.Saw(hz) + 0.25 * breath.Process(rng.Bipolar(), 3000.0);
        // The mouth opens into the vowel: formants rise from a narrower "uh" to a wide "ah".
        const double open = SmoothStep(t, 0.0, 0.15);
        const double v = 1.0 * f1.Process(static_cast<float>(source), 600.0 + 280.0 * open, 6.0) +
                         0.6 * f2.Process(static_cast<float>(source), 1100.0 + 150.0 * open, 8.0) +
                         0.35 * f3.Process(static_cast<float>(source), 2700.0, 10.0);
        // The fade reaches zero exactly at len, so the dry voice is not cut off mid-cycle.
        const double env = SmoothStep(t, 0.0, 0.06) * (1.0 - SmoothStep(t, 0.55 * len, len));
        return env * Drive(static_cast<float>(v * 2.0), 1.5);
    });
    Reverb(s, 0.4, 0.5, 0.15);
    return OneShot(std::move(s), -3.0);
}

}  // namespace

Clip Explosion() {
    const double len = 2.5;
    Rng rng(101);
    LowPass1 lp1, lp2;
    Samples burst = Render(len, [&](double t) {
        // The cutoff falls along with the level, so the blast opens bright and ends as a rumble;
        // two filters in series at the same cutoff make the roll-off steeper.
        const double cutoff = 250.0 + 5000.0 * Decay(t, 0.12);
        return AttackDecay(t, 0.002, 0.35) * lp2.Process(lp1.Process(rng.Bipolar(), cutoff), cutoff);
    });
    Samples boom = Boom(len, 90.0, 30.0, 0.5);
    Drive(boom, 2.5);
    HighPass1 hp;
    Samples crackle = Render(len, [&](double t) {
        // This draw sets a pop's height and sign, and a second one decides whether it sounds.
        // Silent samples still enter the high pass as zeros, so its state runs on between pops.
        const float n = rng.Bipolar();
        const double density = 0.02 * Decay(t, 0.7);
        const double pop = rng.Range(0.0, 1.0) < density ? n : 0.0;
        return SmoothStep(t, 0.1, 0.3) * hp.Process(static_cast<float>(pop), 1200.0);
    });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, burst, 0.0, 1.2);
    AddAt(mix, boom, 0.0, 1.0);
    AddAt(mix, LowPassed(crackle, 5000.0), 0.0, 0.9);
    Reverb(mix, 0.75, 0.45, 0.3);
    return LowOneShot(std::move(mix));
}

Clip Debris() {
    Samples mix = Clatter(1.5, 34, 1.1, 700.0, 4200.0, 111);
    Reverb(mix, 0.4, 0.4, 0.2);
    return LowOneShot(std::move(mix));
}

Clip PunchImpact() {
    const double len = 0.8;
    Samples boom = Boom(len, 140.0, 42.0, 0.13);
    Drive(boom, 3.0);
    Rng rng(121);
    LowPass1 lp;
    Samples body = Render(
        len, [&](double t) { return AttackDecay(t, 0.001, 0.05) * lp.Process(rng.Bipolar(), 1500.0); });
    Samples metal = Ring(len, 260.0, {{1.0, 0.4, 0.09}, {2.41, 0.3, 0.06}, {3.93, 0.2, 0.04}});
    // The layers all start at zero so they fuse into a single hit, with the boom decaying more
    // slowly than the noise and metal.
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, boom, 0.0, 1.0);
    AddAt(mix, body, 0.0, 1.0);
    AddAt(mix, metal, 0.0, 0.4);
    Reverb(mix, 0.5, 0.5, 0.2);
    return LowOneShot(std::move(mix));
}

Clip RobotFootstep() {
    const double len = 1.1, stomp = 0.32;
    Oscillator servo, servo2;
    BandPass bp;
    Samples whine = Render(len, [&](double t) {
        // u reaches 1 at the stomp and stays there, so the servo rises from 320 Hz to 580 at 0.16
        // s and is back at 320 as the foot lands.
        const double u = std::clamp(t / stomp, 0.0, 1.0);
        const double hz = 320.0 + 260.0 * std::sin(kPi * u);
        const double env = SmoothStep(t, 0.0, 0.05) * (1.0 - SmoothStep(t, stomp - 0.05, stomp + 0.02));
        const double v = servo.Saw(hz) + 0.5 * servo2.Square(hz * 1.5, 0.4);
        return env * bp.Process(static_cast<float>(v), hz * 2.0, 3.0);
    });
    Samples boom = Boom(len, 95.0, 36.0, 0.25);
    Drive(boom, 2.0);
    Rng rng(131);
    LowPass1 lp;
    Samples dust =
        Render(len, [&](double t) { return AttackDecay(t, 0.002, 0.09) * lp.Process(rng.Bipolar(), 900.0); });
    Samples clank = Ring(len, 180.0, {{1.0, 0.5, 0.12}, {2.63, 0.4, 0.08}, {4.18, 0.25, 0.05}});
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, whine, 0.0, 0.25);
    // The impact layers take their offset from stomp, as the whine's fade does, so changing that
    // one value keeps them together.
    AddAt(mix, boom, stomp, 1.0);
    AddAt(mix, dust, stomp, 0.9);
    AddAt(mix, clank, stomp, 0.35);
    AddAt(mix, Clatter(0.6, 6, 0.4, 500.0, 1800.0, 132), stomp + 0.05, 0.25);
    Reverb(mix, 0.6, 0.4, 0.25);
    return LowOneShot(std::move(mix));
}

Clip HelicopterRotor() {
    // Eleven blade passes a second; the loop holds a whole number of them, so the seam falls between slaps.
    const double loop = 1.0, extra = 0.06, rate = 11.0;
    Rng rng(141);
    LowPass1 lp, slapFilter;
    BandPass tail;
    Oscillator turbine;
    Samples s = Render(loop + extra, [&](double t) {
        // u is the fraction of the current blade pass, and u / rate turns it back into seconds
        // since the slap: t = 0.5 gives 5.5 passes, u = 0.5 and 0.045 s. The 75 Hz thump uses that
        // time too, so it restarts at zero phase with each slap.
        double u = t * rate;
        u -= std::floor(u);
        const double slap = AttackDecay(u / rate, 0.004, 0.018);
        const float n = rng.Bipolar();
        const double chop =
            slap * (slapFilter.Process(n, 600.0) * 2.5 + 0.8 * std::sin(2.0 * kPi * 75.0 * u / rate));
        const double whine = 0.06 * tail.Process(n, 1400.0 + 40.0 * std::sin(2.0 * kPi * 5.0 * t), 4.0) +
                             0.04 * turbine.Sine(2100.0);
        return chop + whine + 0.15 * lp.Process(n, 300.0);
    });
    return LowLoop(s, loop, -3.0);
}

Clip PlaneEngine() {
    // Detuned by 1 Hz so the beating makes one full cycle per loop.
    const double loop = 1.0, extra = 0.1;
    Oscillator a, b, c;
    Rng rng(151);
    LowPass1 tone, air;
    BandPass hiss;
    Samples s = Render(loop + extra, [&](double t) {
        // Whole-number frequencies complete their cycles within the one-second loop; a pitch such
        // as 92.5 Hz would meet the seam half a cycle out.
        const double drone = a.Saw(92.0) + b.Saw(93.0) + 0.5 * c.Saw(184.0);
        const float n = rng.Bipolar();
        const double wobble = 1.0 + 0.15 * std::sin(2.0 * kPi * t / loop);
        return wobble * (tone.Process(static_cast<float>(drone), 700.0) + 0.6 * air.Process(n, 500.0) +
                         0.12 * hiss.Process(n, 3500.0, 1.0));
    });
    return LowLoop(s, loop, -3.0);
}

Clip RocketRoar() {
    const double loop = 1.0, extra = 0.1;
    Rng rng(161);
    LowPass1 lp1, lp2, rumble;
    BandPass crackleBand;
    Samples s = Render(loop + extra, [&](double t) {
        // Roar, crackle and rumble share this one noise value, so a peak strong enough to crackle
        // also pushes the other two.
        const float n = rng.Bipolar();
        const double roar = lp2.Process(lp1.Process(n, 1800.0), 2200.0) * 2.0;
        const double crackle = crackleBand.Process(std::fabs(n) > 0.97f ? n : 0.0f, 2500.0, 0.8) * 4.0;
        const double flutter = 1.0 + 0.12 * std::sin(2.0 * kPi * 8.0 * t);
        return Drive(static_cast<float>(flutter * (roar + crackle + 2.0 * rumble.Process(n, 120.0))), 1.6);
    });
    return LowLoop(s, loop, -3.0);
}

// The three screams differ only in pitch, length, vibrato rate and seed.
Clip Scream1() {
    return Scream(430.0, 0.9, 6.0, 171);
}
Clip Scream2() {
    return Scream(300.0, 0.7, 5.0, 172);
}
Clip Scream3() {
    return Scream(540.0, 0.85, 8.5, 173);
}

Clip BuildingCollapse() {
    const double len = 3.5;
    Rng rng(181);
    LowPass1 lp1, lp2;
    double drift = 0.0;
    Samples rumble = Render(len, [&](double t) {
        // A random walk pulled back towards zero: each step adds 0.02 times the noise and keeps
        // 0.9995 of the old value, so the rumble swells slowly and unevenly.
        drift = 0.9995 * drift + 0.0005 * rng.Bipolar() * 40.0;
        const double env = SmoothStep(t, 0.0, 0.5) * (1.0 - SmoothStep(t, 1.5, len));
        return env * (1.0 + 0.5 * drift) * lp2.Process(lp1.Process(rng.Bipolar(), 160.0), 200.0) * 6.0;
    });
    Samples mix(Frames(len), 0.0f);
    AddAt(mix, rumble, 0.0, 1.0);
    for (int i = 0; i < 7; ++i) {
        // The rumble has already drawn from this generator, so changing its length also moves the
        // crunches. The latest start, 2.3 s, leaves room for the 0.8 s boom within 3.5 s.
        const double at = rng.Range(0.1, 2.3);
        LowPass1 crunchFilter;
        Samples crunch = Render(0.5, [&](double t) {
            return AttackDecay(t, 0.003, 0.08) * crunchFilter.Process(rng.Bipolar(), 1200.0);
        });
        AddAt(mix, crunch, at, rng.Range(0.4, 0.9));
        AddAt(mix, Boom(0.8, 70.0, 35.0, 0.2), at, 0.4);
    }
    AddAt(mix, Clatter(len, 60, 2.6, 400.0, 3000.0, 182), 0.2, 0.35);
    Reverb(mix, 0.85, 0.5, 0.35);
    return LowOneShot(std::move(mix));
}

}  // namespace synth
