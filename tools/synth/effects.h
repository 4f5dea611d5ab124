#pragma once
// Distortion and space: a soft clipper, an echo, and a small room reverb.

#include "tools/synth/signal.h"

namespace synth {

/// Soft saturation; `drive` > 1 adds harmonics while keeping the peak at 1.
float Drive(float x, double drive);
void Drive(Samples& s, double drive);

/// Adds delayed copies, each `feedback` times the last, mixed in at `wet`.
void Echo(Samples& s, double delaySeconds, double feedback, double wet);

/// Four damped combs into two allpasses. `size` 0..1 scales the decay, `wet` the level.
void Reverb(Samples& s, double size, double damp, double wet);

}  // namespace synth
