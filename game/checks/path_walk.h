#pragma once
// Walks an actor of a level copy along its waypoint path the way the game moves it, and stops at
// samples for the checks to look at it there: the start pose, the end of each turn towards a
// waypoint, every metre of each walk, and the end of each Look and Aim action. The actor's
// movement object is moved and turned as a whole (its parts keep their rest pose) and turns are
// seen at their end only. The giant robots work through their whole path and then kill the
// player; every other actor stays at its first waypoint, as in the game.

#include <functional>
#include <set>
#include <string>

namespace sniper {
class Building;
}

namespace sniper::Actor {
class Actor;
}

namespace sniper::checks {

class LevelReport;

struct WalkEnd {
    enum class Kind {
        /// Through the last waypoint's actions: the actor kills the player.
        KillsPlayer,
        /// It walked as far as it ever will and stays there.
        Stays,
        /// Something in its path or movement holds it up for good.
        Stuck,
    };
    Kind kind = Kind::KillsPlayer;
    /// Stays and Stuck: where and why, in a designer's words.
    std::string why;
};

/// `visit` runs at every sample, with the buildings the actor has attacked so far.
using WalkVisitor = std::function<void(const std::set<const Building*>& fallen)>;

/// Moves `actor` (in a copy of the level: it is left where the walk ended).
WalkEnd WalkPath(Actor::Actor& actor, const LevelReport& report, const WalkVisitor& visit);

}  // namespace sniper::checks
