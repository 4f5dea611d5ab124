#pragma once
// The actions at an actor's waypoints: every action needs a target, and a giant robot's attack
// brings down only a target that is itself a building.

namespace sniper::Actor {
class Actor;
}

namespace sniper::checks {

class LevelReport;

/// Reports, at each waypoint of the actor's path, the actions that cannot do what they say.
void CheckWayPointActions(const Actor::Actor& actor, LevelReport& report);

}  // namespace sniper::checks
