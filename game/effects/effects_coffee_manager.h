#pragma once
// EffectsCoffeeManager: a burst of reward particles from the middle of the screen that, a moment
// later, all fly to an icon of the HUD.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/int_range.h"

namespace sniper {

class EffectsCoffeeManager : public engine::Behaviour {
public:
    /// Seconds after the burst at which the particles turn to the icon.
    static constexpr float kTurnDelay = 0.4f;

    /// Its world x is the scale between the camera's pixels and the particles' space.
    engine::Ref<engine::Transform> aspectTr;
    /// Particles per play: x included, y excluded.
    IntRange particleCount;
    /// Where the particles fly to.
    engine::Ref<engine::UiRect> energyIconTr;
    float particlesSize = 25;
    /// The particle system on this object, found at creation.
    engine::Ref<engine::ParticleSystem> rewardPS;
    /// The particles of the last play, as read back when they turned.
    std::vector<engine::Particle> particles;

    void PlayEffect();

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    float Aspect() const;
    void TurnToIcon();
};

}  // namespace sniper
