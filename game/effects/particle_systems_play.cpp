/*
 * Plays a list of particle systems either as the shared timed show or by switching their objects
 * off and on after a delay. The switch does not touch the show's clock or started flags.
 */
#include "game/effects/particle_systems_play.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper {

void ParticleSystemsPlay::PlayEffect() {
    StartRoutine(RunParticleShow(&m_data, m_lifetime));
}

void ParticleSystemsPlay::SimplePlayEffects(float delay) {
    // A Ref instead of a bare this, because the component may be gone when the delay ends.
    engine::Ref<ParticleSystemsPlay> self(this);
    CoroutineActions::ExecuteAction(delay, [self] {
        ParticleSystemsPlay* play = self.Get();
        if (!play) return;
        for (const Data& entry : play->m_data) {
            if (engine::ParticleSystem* ps = entry.ps.Get()) ps->Owner().SetActive(false);
        }
        // A separate second pass, so every object is off before the first comes back on.
        for (const Data& entry : play->m_data) {
            if (engine::ParticleSystem* ps = entry.ps.Get()) ps->Owner().SetActive(true);
        }
    });
}

void ParticleSystemsPlay::Reflect(engine::Fields& f) {
    f("m_data", m_data);
    f("m_lifetime", m_lifetime);
}

}  // namespace sniper
