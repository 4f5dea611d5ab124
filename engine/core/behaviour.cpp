/*
 * Passes enable changes on to the scene and routine calls to the world's scheduler, while
 * routines_ keeps handles, possibly of ended routines, for StopAllRoutines.
 */
#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/check.h"
#include "engine/loop/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the call, so the scene sees the new state.
    enabled_ = enabled;
    if (Scene* scene = Owner().GetScene()) scene->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && Owner().IsActiveInScene();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    World* world = GetWorld();
    if (!ENGINE_GUARD(world, "routines run only on objects in a world")) return {};
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines.
    if (!IsAlive() || !Owner().IsActiveInScene()) return {};
    return world->Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World* world = GetWorld()) world->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (routines_.empty()) return;
    World* world = GetWorld();
    // Moved to a local, so the loop stays valid even if stopping a routine changes routines_.
    std::vector<RoutineHandle> routines = std::move(routines_);
    routines_.clear();
    if (!world) return;
    for (RoutineHandle handle : routines)
        world->Routines().Stop(handle);
}

void Behaviour::TrackRoutine(RoutineHandle handle) {
    // Drop handles of routines that ended by themselves before the list grows.
    if (routines_.size() >= 8 && routines_.size() == routines_.capacity()) {
        // With 8 handles at capacity 8, of which 3 have ended, 5 stay and the push below needs no
        // reallocation.
        if (World* world = GetWorld()) {
            std::erase_if(routines_, [world](RoutineHandle h) { return !world->Routines().IsRunning(h); });
        }
    }
    routines_.push_back(handle);
}

}  // namespace engine
