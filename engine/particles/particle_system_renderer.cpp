#include "engine/particles/particle_system_renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"

namespace engine {

ParticleSystem* ParticleSystemRenderer::System() const {
    return Owner().Get<ParticleSystem>();
}

Bounds ParticleSystemRenderer::GetBounds() const {
    Bounds bounds;
    bounds.center = GetTransform().Position();
    const ParticleSystem* system = System();
    if (!system || system->Particles().empty()) return bounds;
    bool first = true;
    for (const Particle& particle : system->Particles()) {
        Vec3 position = system->WorldPosition(particle);
        Bounds one{position, Vec3(std::max(0.0f, particle.size) * 0.5f)};
        if (first) {
            bounds = one;
            first = false;
        } else {
            bounds.Encapsulate(one);
        }
    }
    return bounds;
}

void ParticleSystemRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("renderMode", renderMode);
    f("sortMode", sortMode);
    f("lengthScale", lengthScale);
}

}  // namespace engine
