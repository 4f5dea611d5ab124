#pragma once
// Bounds of the level counter. The counter is stored, shown (counter + 1), offered on the command
// line and used in arithmetic (cycles of the progress indicator, rewards); keeping it well inside
// int32 means none of that can overflow.

#include <cstdint>

namespace sniper {

/// Highest level number a player can reach or ask for (1-based); the stored counter is at most
/// one less.
inline constexpr int32_t kMaxLevelNumber = 1'000'000;

}  // namespace sniper
