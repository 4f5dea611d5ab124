#pragma once
// RocketEnemy: flies along a designer-drawn spline instead of waypoints. Reaching a volume marked
// by a DeathTrigger it explodes, destroys its listed buildings and kills the player; shot down,
// its body simply vanishes.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/actors/actor.h"

namespace engine {
class SceneObject;
class SplineMover;
}  // namespace engine

namespace sniper {
class Building;
}

namespace sniper::Actor {

class RocketEnemy : public Actor {
public:
    // ---- designer-set ----
    /// Destroyed in this order when the rocket hits.
    std::vector<engine::Ref<Building>> destroyBuildings;
    /// The visible rocket body.
    engine::Ref<engine::SceneObject> _model;
    /// Impact explosion.
    engine::Ref<engine::ParticleSystem> _explosionVFX;
    /// Flies the rocket along its spline.
    engine::Ref<engine::SplineMover> _pathMover;
    /// Shown to the player when the rocket is launched.
    std::string _approachWarning = "ROCKET INCOMING!";

    void StartMoving() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnDeathTriggerEntered() override;
    void Die() override;

private:
    void StopAndHide();
};

}  // namespace sniper::Actor
