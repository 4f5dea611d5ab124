#pragma once
// TimeManager: owns the global time scale. Slow motion scales the physics step with the time
// scale, so physics keeps stepping 50 times per real second while the game runs slower.

#include "engine/core/behaviour.h"

namespace sniper {

class TimeManager : public engine::Behaviour {
public:
    static constexpr float NormalTimeScale = 1.0f;
    /// Physics step length at normal speed, seconds of game time.
    static constexpr float FixedDeltaTimeMultiplier = 0.02f;

    /// Time scale of slow motion (designer-set).
    float _slowTimeScale = 0.25f;

    /// The scene's time manager; looked up when none is recorded. Null when the scene has none.
    static TimeManager* Instance();

    void SlowDown();
    void ResumeNormal();

    /// The newest time manager wins: an older one's scene object is destroyed.
    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    static void Apply(float timeScale);
};

}  // namespace sniper
