#pragma once
// LevelCompleteExplosion: the celebration the game flow plays when the player takes the level
// reward — a designer-arranged set of particle systems started at their delays and stopped
// together when the show's lifetime is over. One per scene.

#include <vector>

#include "engine/core/behaviour.h"
#include "game/effects/particle_show.h"

namespace sniper {

class LevelCompleteExplosion : public engine::Behaviour {
public:
    using Data = ParticleShowEntry;

    std::vector<Data> m_data;
    /// Seconds of game time the show runs.
    float m_lifetime = 5;

    /// The registered instance; when none is, the first one of the scene (enabled on the way).
    /// Null when the scene has none.
    static LevelCompleteExplosion* Instance();

    /// Starts the show and returns; its first step comes at the end of this frame.
    void PlayEffect();

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
