#pragma once
// The sniper level checker: whether a level template can be played as meant. It works on a copy of
// the template that it moves its actors in; no game code runs. What it checks:
// - the level can be won: its enemy list has enemies, and each has breakable weak points enough
//   for its health;
// - each weak point of each enemy can be shot at some sample of the path that the enemy's kind
//   follows (see actor_kind.h and path_walk.h): the scope can turn to it within its limits and
//   the aim ray meets it first;
// - each waypoint action has its target, and an attack is aimed at the building itself;
// - each enemy ends the level as its kind does: a robot or a helicopter kills the player at the
//   end of its path, a plane or a rocket crashes into a death volume that the physics tells it of;
// - each death volume that a plane or a rocket crosses on its way lets it crash there;
// - the goal text is there.

#include "game/checks/level_report.h"

namespace engine {
class PhysicsLayers;
class Template;
}  // namespace engine

namespace sniper::checks {

/// Appends the level's findings; `layers` holds the game's layer names and collision matrix.
void CheckLevel(const engine::Template& level, const engine::PhysicsLayers& layers, LevelFindings& findings);

}  // namespace sniper::checks
