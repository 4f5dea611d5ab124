#pragma once
// PlaneEnemy: flies its waypoint path with spinning propellers and engine trails. Flying into a
// volume marked by a DeathTrigger it explodes there and kills the player; shot down, it loses the
// wing whose weak point was destroyed, its propellers spin down and it dives to the ground.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "game/actors/actor.h"

namespace sniper {
class Rotator;
}

namespace sniper::Actor {

class PlaneEnemy : public Actor {
public:
    /// Radius of the push that throws a broken wing's pieces off, metres.
    static constexpr float kWingExplosionRadius = 100;
    /// Upward modifier of that push, so the pieces fly up and away.
    static constexpr float kWingExplosionUpwards = 3;

    // ---- designer-set ----
    /// Seconds to turn nose-down after being shot down.
    float _fallRotationTime = 1;
    /// Propellers.
    std::vector<engine::Ref<Rotator>> _engines;
    /// Crash explosion.
    engine::Ref<engine::ParticleSystem> _explosionVFX;
    /// Engine trails.
    std::vector<engine::Ref<engine::ParticleSystem>> _engineVFXs;
    /// Breakable wings; each one's sub-tree holds one weak point, the rigid bodies of its pieces
    /// and a trail effect.
    std::vector<engine::Ref<engine::Transform>> wings;
    /// Shown to the player when the plane sets off.
    std::string _approachWarning = "PLANE INCOMING!";

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnDeathTriggerEntered() override;
    void Die() override;

private:
    void StopEngineTrails();
    void BreakOffWing();
    void StartFalling();
    engine::Routine NoseDownRoutine();
};

}  // namespace sniper::Actor
