#pragma once

#include "app/options.h"

namespace sniper::app {

/// Plays each level of the start scene's database (or the first `options.levels`) with seeds
/// 1 … `options.seeds` at `options.skill`, each game in a world of its own, and prints the
/// balance table; with `options.plot` it writes the chart there and the table beside it as a
/// .md file. 0 when every level passes; 1 when the perfect bot does not win a level with seed 1,
/// a win rate is outside the level's range, or the scene cannot start.
int RunBalance(const Options& options);

}  // namespace sniper::app
