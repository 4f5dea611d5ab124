#pragma once
// ParticleSystemsPlay: the level-complete show as a plain component for any scene object, plus a
// quick restart of its systems for those that play when activated.

#include <vector>

#include "engine/core/behaviour.h"
#include "game/effects/particle_show.h"

namespace sniper {

class ParticleSystemsPlay : public engine::Behaviour {
public:
    using Data = ParticleShowEntry;

    std::vector<Data> m_data;
    /// Seconds of game time the show runs.
    float m_lifetime = 5;

    /// Starts the show and returns; its first step comes at the end of this frame.
    void PlayEffect();
    /// After `delay` seconds of game time deactivates the object of every system, then activates
    /// them all again in list order.
    void SimplePlayEffects(float delay);

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
