/*
 * Runs a particle show on a clock that counts frame times, so starts and the final stop fall on
 * frame steps.
 */
#include "game/effects/particle_show.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"

namespace sniper {

void ParticleShowEntry::Reflect(engine::Fields& f) {
    f("ps", ps);
    f("m_delay", m_delay);
    f("m_isStarted", m_isStarted);
}

engine::Routine RunParticleShow(std::vector<ParticleShowEntry>* entries, float lifetime) {
    float timer = 0;
    while (timer < lifetime) {
        co_await engine::WaitEndOfFrame{};
        timer += engine::World::Current().GetClock().frameTime;
        // By index: a designer tool may edit the list between steps.
        for (size_t i = 0; i < entries->size(); ++i) {
            ParticleShowEntry& entry = (*entries)[i];
            // With 0.2 s frames a delay of 0.5 is passed at the third step, when timer reads 0.6.
            if (entry.m_isStarted || !(entry.m_delay < timer)) continue;
            if (engine::ParticleSystem* ps = entry.ps.Get()) ps->Play();
            // Set even when the reference is empty, so a missing system is not tried again.
            entry.m_isStarted = true;
        }
    }
    for (ParticleShowEntry& entry : *entries) {
        if (engine::ParticleSystem* ps = entry.ps.Get()) ps->Stop();
        entry.m_isStarted = false;
    }
}

}  // namespace sniper
