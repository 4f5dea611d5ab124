#pragma once
// Particle: one live particle of a ParticleSystem, as GetParticles hands it out and SetParticles
// takes it back.

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

struct Particle {
    /// In the system's simulation space (local to the system's object, or world).
    Vec3 position{0.0f};
    /// Units per second, in the simulation space.
    Vec3 velocity{0.0f};
    /// Seconds left; the particle dies when this reaches 0.
    float remainingLifetime = 0;
    /// Seconds it was given at birth (its age is startLifetime - remainingLifetime).
    float startLifetime = 0;
    float startSize = 1;
    /// Size as drawn: startSize, shaped by size over lifetime.
    float size = 1;
    Color startColor = Color::White;
    /// Colour as drawn: startColor, tinted by colour over lifetime.
    Color color = Color::White;
    /// Degrees about the view axis.
    float rotation = 0;
    uint32_t randomSeed = 0;

    /// 0 at birth, 1 at death.
    float NormalizedAge() const {
        return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace engine
