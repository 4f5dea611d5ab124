#pragma once
// Whether a level can be won: it is won when every listed enemy has died, and an enemy dies only
// of the damage its breakable weak points take, each at most its own hit points.

#include <vector>

namespace sniper {
class RifleLevel;
}

namespace sniper::Actor {
class Actor;
}

namespace sniper::checks {

class LevelReport;

/// Reports an enemy list that is absent, empty or has a missing entry, and each listed enemy that
/// cannot be killed. Returns the listed enemies, each once.
std::vector<Actor::Actor*> CheckEnemyList(const RifleLevel& level, LevelReport& report);

}  // namespace sniper::checks
