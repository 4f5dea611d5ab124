#pragma once
// The actions at an actor's waypoints: every action needs a target, and the attack of a robot or a
// helicopter brings down only a target that is itself a building.

namespace sniper::Actor {
class Actor;
}

namespace sniper::checks {

class LevelReport;
struct ActorKind;

/// Reports, at each waypoint of the actor's path, the actions that cannot do what they say.
void CheckWayPointActions(const Actor::Actor& actor, const ActorKind& kind, LevelReport& report);

}  // namespace sniper::checks
