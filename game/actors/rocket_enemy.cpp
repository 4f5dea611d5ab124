/*
 * Ends a rocket's flight either by impact or by being shot down. Both ways go through StopAndHide,
 * but only the impact plays the explosion, destroys buildings and kills the player.
 */
#include "game/actors/rocket_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/paths/spline_mover.h"
#include "game/combat/building.h"

namespace sniper::Actor {

void RocketEnemy::StartMoving() {
    // The spline mover does the flying, so Actor::StartMoving is not called; without a mover the
    // warning is still raised.
    if (engine::SplineMover* mover = _pathMover.Get()) mover->StartMoving();
    ThreatStarted.Raise(_approachWarning);
}

void RocketEnemy::StopAndHide() {
    if (engine::SplineMover* mover = _pathMover.Get()) mover->StopMoving();
    if (engine::SceneObject* model = _model.Get()) model->SetActive(false);
}

void RocketEnemy::OnDeathTriggerEntered() {
    // A rocket shot down has stopped short of its target.
    if (IsDead()) return;
    StopAndHide();
    if (engine::ParticleSystem* explosion = _explosionVFX.Get()) explosion->Play();
    // Read once, after the mover has stopped, so that every building receives the same impact
    // point.
    const engine::Vec3 impact = GetTransform().Position();
    for (const auto& ref : destroyBuildings) {
        if (Building* building = ref.Get()) building->Destroy(impact);
    }
    KillPlayer();
}

void RocketEnemy::Die() {
    StopAndHide();
    Actor::Die();
}

void RocketEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("destroyBuildings", destroyBuildings);
    f("_model", _model);
    f("_explosionVFX", _explosionVFX);
    f("_pathMover", _pathMover);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
