#pragma once
// The WAV writer: 16-bit PCM at the clip's rate (48 kHz, the mixer's, unless the clip says otherwise).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/signal.h"

namespace synth {

/// The whole file in memory, little-endian; samples are clamped to [-1, 1] and rounded.
std::vector<uint8_t> EncodeWav(const Clip& clip);

/// Writes bytes to `path`; false when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace synth
