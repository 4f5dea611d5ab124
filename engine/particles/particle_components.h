#pragma once
// Registration of the particle components by the names content files use.

namespace engine {

class ComponentRegistry;

/// ParticleSystem and ParticleSystemRenderer.
void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine
