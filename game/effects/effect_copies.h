#pragma once
// EffectCopies: the short-lived copies that the effects put into the scene (numbers, coins,
// shines, splashes). Each goes after its own time; a level change takes every one still alive,
// so no effect of a finished level is left on screen or in the scene.

#include "engine/core/scene_object.h"

namespace sniper::EffectCopies {

/// Remembers `copy` and, when `seconds` is not negative, destroys it after that many seconds of
/// game time. A copy without a time (a coin burst) ends itself.
void Track(engine::SceneObject& copy, float seconds);
/// Destroys every remembered copy still alive, at the end of the frame.
void DestroyAll();
/// The remembered copies still alive.
int LiveCount();

}  // namespace sniper::EffectCopies
