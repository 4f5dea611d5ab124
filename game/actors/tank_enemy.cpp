/*
 * Runs each stop of the tank as a routine: an arrival starts ActionSequence, which hands Shoot to
 * the waypoint's actions and, when they are done, either drives on or kills the player. Death
 * takes a separate path, which shakes the camera, runs the base death and then throws the turret
 * off.
 */
#include "game/actors/tank_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/loop/world.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/actor_movement.h"
#include "game/actors/camera_shake.h"
#include "game/actors/way_point.h"
#include "game/combat/building.h"

namespace sniper::Actor {

void TankEnemy::OnWayPointReached(WayPoint& wayPoint) {
    Actor::OnWayPointReached(wayPoint);
    StartRoutine(ActionSequence(&wayPoint));
}

engine::Routine TankEnemy::ActionSequence(engine::Ref<WayPoint> wayPoint) {
    if (const ActorMovement* movement = _movement.Get(); movement && !movement->HasNextWayPoint())
        ThreatStarted.Raise(_approachWarning);
    co_await RunWayPointActions(wayPoint,
                                [this](engine::Ref<engine::Transform> target) { return Shoot(target); });
    // Looked up again because the component may have gone while the actions ran. A tank without
    // one counts as having no next waypoint and ends in KillPlayer.
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) {
        MoveToNextWayPoint();
    } else {
        KillPlayer();
    }
}

engine::Routine TankEnemy::Shoot(engine::Ref<engine::Transform> target) {
    if (const engine::Transform* aimed = target.Get()) {
        const Building* building = aimed->Owner().Get<Building>();
        if (building && !building->IsDestroyed()) ThreatStarted.Raise(_attackWarning);
    }
    co_await engine::WaitSeconds{kAimPause};
    if (CameraShake* shake = CameraShake::Instance(); shake && !shake->isShaking) shake->Shake(0, 0);
    const engine::Vec3 muzzle = PositionOr(_shotVFXPoint);
    // The target is resolved a second time, since it may have disappeared during the pause. The
    // shake and the muzzle effect happen even then.
    if (engine::Transform* aimed = target.Get()) {
        if (Building* building = aimed->Owner().Get<Building>()) building->Destroy(muzzle);
    }
    ShowEffectUnderLevel(_shotVFXTemplate, muzzle);
    // One shoot action lasts 0.5 + 2 = 2.5 seconds, so two in a row fire at 0.5 and 3 seconds.
    co_await engine::WaitSeconds{kReloadPause};
}

void TankEnemy::Die() {
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake(0, 0);
    Actor::Die();
    BlowOffTurret();
}

void TankEnemy::BlowOffTurret() {
    const ActorMovement* movement = _movement.Get();
    engine::Transform* turret = movement ? movement->Tower() : nullptr;
    engine::RigidBody* body = turret ? turret->Owner().Get<engine::RigidBody>() : nullptr;
    if (!body) return;
    engine::Random& random = engine::World::Current().GetRandom();
    // Each axis -1 or 0: the turret only ever tumbles one way.
    const engine::Vec3 spin(static_cast<float>(random.Range(-1, 1)), static_cast<float>(random.Range(-1, 1)),
                            static_cast<float>(random.Range(-1, 1)));
    // Has to precede the torque and the blast, because a kinematic body does not react to forces.
    body->SetKinematic(false);
    body->AddTorque(spin * _forceTorque);
    // For a turret at height 3 the blast sits at height 1, straight below it.
    const engine::Vec3 blast = turret->Position() + engine::Vec3(0, -kTurretBlastDepth, 0);
    body->AddExplosionForce(_forceExplosion, blast, kTurretBlastRadius, 0);
}

void TankEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_shotVFXPoint", _shotVFXPoint);
    f("_shotVFXTemplate", _shotVFXTemplate);
    f("_attackWarning", _attackWarning);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
