/*
 * Adds the particle system and its renderer to the given registry, each under the string that
 * serves as its name.
 */
#include "engine/particles/particle_components.h"

#include "engine/data/component_registry.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"

namespace engine {

void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace engine
