#pragma once
// A timed show of particle systems: each entry starts at its delay after the show's start, and
// the whole set stops when the show's lifetime is over. Shared by the level-complete explosion
// and the plain show component, which keep their entries in the same record.

#include <vector>

#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "engine/particles/particle_system.h"

namespace engine {
class Fields;
}

namespace sniper {

struct ParticleShowEntry {
    engine::Ref<engine::ParticleSystem> ps;
    /// Seconds of game time after the show's start; the entry starts once the show's clock has
    /// passed it (strictly), so 0 or less starts in the first step.
    float m_delay = 0;
    /// Set once started in the running show; cleared when a show ends. Two overlapping shows share
    /// it, so an entry is started once and the first show to end stops everything.
    bool m_isStarted = false;

    void Reflect(engine::Fields& f);
};

/// The show over `entries`, owned by the component that holds them (the routine stops with it).
/// Steps at each end of frame until `lifetime` seconds of game time have been counted, then stops
/// every system and clears every started flag.
engine::Routine RunParticleShow(std::vector<ParticleShowEntry>* entries, float lifetime);

}  // namespace sniper
