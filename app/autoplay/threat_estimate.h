#pragma once
// How soon an enemy ends the level if nobody stops it: the rest of its way at its speed (a
// rocket's spline, a robot's or a helicopter's whole waypoint path with its actions, a plane's
// way to its first waypoint). The bot uses it to shoot first what would end the level
// first.

#include <limits>

namespace sniper::Actor {
class Actor;
}

namespace sniper::autoplay {

inline constexpr float kNeverEnds = std::numeric_limits<float>::infinity();

/// Seconds of game time, or kNeverEnds when the enemy does not move towards an end.
float SecondsUntilItEndsTheLevel(const Actor::Actor& enemy);

}  // namespace sniper::autoplay
