#pragma once
// Walks an actor of a level copy along the path its kind really follows (see actor_kind.h) and
// stops at samples for the checks to look at it there. On waypoints: the start pose, the end of
// each turn towards a waypoint, every metre of each move, and the end of each Look and Aim
// action; the actor's movement object is moved and turned as a whole (its parts keep their rest
// pose) and turns are seen at their end only. On a spline: the start pose, then every metre of the
// arc from its start, facing along it when the mover turns its object so.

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
struct ActorKind;

struct WalkEnd {
    enum class Kind {
        /// Through the last waypoint's actions: the actor kills the player.
        KillsPlayer,
        /// It went as far as it ever will and stays there.
        Stays,
        /// Something in its path or movement holds it up for good.
        Stuck,
        /// The visitor ended the walk where the actor stood.
        Stopped,
    };
    Kind kind = Kind::KillsPlayer;
    /// Stays and Stuck: where and why, in a designer's words.
    std::string why;
};

/// `visit` runs at every sample, with the buildings the actor has attacked so far; it returns
/// false to end the walk there.
using WalkVisitor = std::function<bool(const std::set<const Building*>& fallen)>;

/// Moves `actor` (in a copy of the level: it is left where the walk ended).
WalkEnd WalkPath(Actor::Actor& actor, const ActorKind& kind, const LevelReport& report,
                 const WalkVisitor& visit);

}  // namespace sniper::checks
