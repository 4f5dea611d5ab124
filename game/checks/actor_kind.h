#pragma once
// What the level checker knows of each kind of actor: which path it really follows and how it can
// end the level, read from the game's actor classes.
// - The giant robots and the helicopter go through every waypoint and its actions, then kill the
//   player.
// - A plane flies to its first waypoint only and kills the player by crashing into a death volume
//   on the way; a rocket flies its spline and does the same at its impact.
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
    };
    enum class End {
        /// It kills the player after the last waypoint's actions.
        AtPathEnd,
        /// It kills the player when it enters a death volume.
        InDeathVolume,
        Never,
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
};

ActorKind KindOf(const Actor::Actor& actor);

}  // namespace sniper::checks
