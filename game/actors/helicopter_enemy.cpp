/*
 * Flight and waypoint actions alternate. Reaching a point starts a routine that waits for that
 * point's actions, with Burst as the shooting, and then flies on or kills the player. The "Fly"
 * and "StopFly" triggers mark the changes between the two. Die hands the body over to physics.
 */
#include "game/actors/helicopter_enemy.h"

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/actor_movement.h"
#include "game/actors/rotator.h"
#include "game/actors/way_point.h"
#include "game/combat/building.h"

namespace sniper::Actor {

void HelicopterEnemy::StartMoving() {
    SetTrigger("Fly");
    // Straight to the first waypoint: a helicopter leaves no track.
    if (ActorMovement* movement = _movement.Get()) movement->MoveToNextWaypoint();
}

void HelicopterEnemy::OnWayPointReached(WayPoint& wayPoint) {
    SetTrigger("StopFly");
    StartRoutine(ActionSequence(&wayPoint));
}

engine::Routine HelicopterEnemy::ActionSequence(engine::Ref<WayPoint> wayPoint) {
    // Raised before the actions, so the player has as long as they take to respond.
    if (const ActorMovement* movement = _movement.Get(); movement && !movement->HasNextWayPoint())
        ThreatStarted.Raise(_approachWarning);
    co_await RunWayPointActions(wayPoint,
                                [this](engine::Ref<engine::Transform> target) { return Burst(target); });
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) {
        MoveToNextWayPoint();
        SetTrigger("Fly");
    } else {
        KillPlayer();
    }
}

engine::Routine HelicopterEnemy::Burst(engine::Ref<engine::Transform> target) {
    if (const engine::Transform* aimed = target.Get()) {
        // Only a building that still stands raises the warning; the shots are fired at other
        // targets too, or at none.
        const Building* building = aimed->Owner().Get<Building>();
        if (building && !building->IsDestroyed()) ThreatStarted.Raise(_attackWarning);
    }
    for (int shot = 0; shot < kBurstShots; ++shot) {
        // Read anew for each shot, as the muzzle can move during the waits.
        const engine::Vec3 muzzle = PositionOr(_shotVFXPoint);
        ShowEffectUnderLevel(_shotVFXTemplate, muzzle);
        if (shot == kBuildingShot) {
            // Looked up again because the target may have gone or been destroyed since the burst
            // began. Index 5 is the sixth shot, after five waits of 0.1 s, so the building falls
            // about 0.5 s into the burst.
            engine::Transform* aimed = target.Get();
            Building* building = aimed ? aimed->Owner().Get<Building>() : nullptr;
            if (building && !building->IsDestroyed()) building->Destroy(muzzle);
        }
        co_await engine::WaitSeconds{kShotInterval};
    }
    // Ten shots at 0.1 s plus this pause of 2 s hold up the waypoint's next action for about 3 s.
    co_await engine::WaitSeconds{kBurstPause};
}

void HelicopterEnemy::Die() {
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    if (Rotator* blades = _blades.Get()) blades->StopRotating();
    if (engine::RigidBody* body = _rigidbody.Get()) {
        // Gravity has no effect on a kinematic body, so both settings are needed for the fall.
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    Actor::Die();
}

void HelicopterEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_blades", _blades);
    f("_shotVFXPoint", _shotVFXPoint);
    f("_shotVFXTemplate", _shotVFXTemplate);
    f("_attackWarning", _attackWarning);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
