#include "engine/particles/particle_module.h"

#include "engine/loop/world.h"
#include "engine/particles/particle_system.h"

namespace engine {

void ParticleModule::Track(ParticleSystem& system) {
    World* world = system.GetWorld();
    if (!world) return;
    auto& systems = world->Statics<Active>().systems;
    for (const auto& existing : systems) {
        if (existing.Get() == &system) return;
    }
    systems.emplace_back(&system);
}

void ParticleModule::Untrack(ParticleSystem& system) {
    World* world = system.GetWorld();
    if (!world) return;
    std::erase_if(world->Statics<Active>().systems,
                  [&system](const Ref<ParticleSystem>& r) { return r.Unchecked() == &system || !r; });
}

void ParticleModule::OnAnimate(World& world, float frameSeconds) {
    // A copy: a stop action may deactivate or destroy systems while we walk them.
    systems_ = world.Statics<Active>().systems;
    const float realSeconds = world.GetClock().realFrameTime;
    for (const Ref<ParticleSystem>& ref : systems_) {
        ParticleSystem* system = ref.Get();
        if (!system || !system->IsActiveAndEnabled()) continue;
        system->Simulate(system->main.useUnscaledTime ? realSeconds : frameSeconds);
    }
}

}  // namespace engine
