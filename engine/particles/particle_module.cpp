/*
 * Keeps a list of active particle systems per world and, on every animation call, simulates those
 * still alive and enabled.
 */
#include "engine/particles/particle_module.h"

#include "engine/loop/world.h"
#include "engine/particles/particle_system.h"

namespace engine {

void ParticleModule::Track(ParticleSystem& system) {
    World* world = system.GetWorld();
    if (!world) return;
    // The slot is stored in the system itself; Untrack needs it to remove the right entry.
    world->Statics<Active>().systems.Add(system, system.activeSlot_);
}

void ParticleModule::Untrack(ParticleSystem& system) {
    World* world = system.GetWorld();
    if (!world) return;
    world->Statics<Active>().systems.Remove(system.activeSlot_);
}

void ParticleModule::OnAnimate(World& world, float frameSeconds) {
    // A copy: a stop action may deactivate or destroy systems while we walk them.
    const auto& systems = world.Statics<Active>().systems.Items();
    systems_.assign(systems.begin(), systems.end());
    const float realSeconds = world.GetClock().realFrameTime;
    for (const Ref<ParticleSystem>& ref : systems_) {
        ParticleSystem* system = ref.Get();
        // An earlier system's stop action may have destroyed or disabled this one since the list
        // was copied.
        if (!system || !system->IsActiveAndEnabled()) continue;
        system->Simulate(system->main.useUnscaledTime ? realSeconds : frameSeconds);
    }
}

}  // namespace engine
