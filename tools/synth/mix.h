#pragma once
// Layering, clean-up and loop making: the steps between raw layers and a finished clip.

#include "tools/synth/signal.h"

namespace synth {

/// Adds `src` times `gain` into `dst` from `atSeconds`; what falls past the end is dropped.
void AddAt(Samples& dst, const Samples& src, double atSeconds, double gain = 1.0);

/// Scales so the largest magnitude is `peakDb` dBFS; silence stays silence.
void Normalise(Samples& s, double peakDb);

float Peak(const Samples& s);

/// Finishes a one-shot: blocks DC, fades the first and last few milliseconds so it starts and
/// stops without a click, then normalises.
void FinishOneShot(Samples& s, double peakDb);

/// Every other sample after an anti-aliasing low pass: 48 kHz to 24 kHz. The filters start from
/// silence, so give it a signal that starts at zero (a one-shot) or is repeated (a loop).
Samples HalfRate(const Samples& s);

/// Turns `loopFrames + overlap` rendered frames into a loop of `loopFrames`: the overlap is
/// crossfaded over the start so the seam is as smooth as any other sample, then the loop is
/// turned to begin at a rising zero crossing, DC removed and normalised. `halfRate` stores it at
/// 24 kHz, filtered as the repeating signal it is, so the seam stays smooth.
Samples FinishLoop(const Samples& rendered, size_t loopFrames, double peakDb, bool halfRate = false);

}  // namespace synth
