#pragma once
// What the level checker knows of each kind of actor: which path it really follows and how it can
// end the level, read from the game's actor classes.
// - The giant robots and the helicopter go through every waypoint and its actions, then kill the
//   player.
// - A plane flies to its first waypoint only and kills the player by crashing into a death volume
//   on the way; a rocket flies its spline and does the same at its impact.
// - A tank drives through every waypoint and its actions, then kills the player.
// - A falling robot or a terrorist drops from its carrier and walks or runs its path over and
//   over; it never ends the level, by design: some other enemy must. A citizen runs its path (the
//   checker walks it as a loop) and only flees.
// - A transport plane, like a plain actor, goes to its first waypoint and never ends the level.

namespace sniper::Actor {
class Actor;
}

namespace sniper::checks {

struct ActorKind {
    enum class Path {
        /// Every waypoint, carrying out each one's actions.
        WholePath,
        /// The first waypoint, then it stays.
        FirstWayPoint,
        /// Along the spline of its path mover.
        Spline,
        /// From its first waypoint through the others and back to the first, for ever; no
        /// actions.
        Loop,
    };
    enum class End {
        /// It kills the player after the last waypoint's actions.
        AtPathEnd,
        /// It kills the player when it enters a death volume.
        InDeathVolume,
        Never,
        /// It never ends the level and is not meant to: it roams until it is killed.
        Roams,
    };
    Path path = Path::FirstWayPoint;
    End end = End::Never;
    /// A Shoot action brings down its target when that is a building.
    bool attacksBuildings = false;
    /// "walks" or "flies", and "walk" or "fly", for the designer's messages.
    const char* moves = "walks";
    const char* move = "walk";
    /// "a plane", as a designer names the kind.
    const char* name = "an actor that is no robot, helicopter, plane or rocket";
    /// It is dropped off a carrier, so its walk begins on its first waypoint rather than where
    /// it is placed.
    bool dropped = false;
};

ActorKind KindOf(const Actor::Actor& actor);

}  // namespace sniper::checks
