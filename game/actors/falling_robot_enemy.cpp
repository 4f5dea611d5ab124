#include "game/actors/falling_robot_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/actor_movement.h"
#include "game/actors/ground.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper::Actor {

void FallingRobotEnemy::StartMoving() {
    // On the shared service, so that the jump is not tied to the robot's own routines.
    engine::Ref<FallingRobotEnemy> self = this;
    CoroutineActions::ExecuteAction(_delayBeforeJump, [self] {
        if (FallingRobotEnemy* robot = self.Get()) robot->Jump();
    });
}

void FallingRobotEnemy::Jump() {
    engine::Transform& transform = GetTransform();
    if (engine::RigidBody* body = _rigidbody.Get()) {
        body->SetKinematic(false);
        body->AddForce(_jumpForce * (kJumpForward * transform.Forward() + kJumpUp * transform.Up()));
    }
    // Off the carrier: from now on the robot belongs to the level.
    LevelManager* manager = LevelManager::Instance();
    Level* level = manager ? manager->currentLevel.Get() : nullptr;
    transform.SetParent(level ? &level->GetTransform() : nullptr, true);
    ThreatStarted.Raise(_approachWarning);
}

void FallingRobotEnemy::OnCollision(const engine::Contact& contact) {
    if (Health() <= 0 || !contact.collider || !contact.collider->Owner().Get<Ground>()) return;
    SetTrigger(LandTrigger);
    if (engine::RigidBody* body = _rigidbody.Get()) body->SetKinematic(true);
    MoveToNextWayPoint();
}

void FallingRobotEnemy::OnWayPointReached(WayPoint&) {
    ActorMovement* movement = _movement.Get();
    if (movement && !movement->HasNextWayPoint()) {
        // A walk to the waypoint it stands on ends at once: looping one waypoint would never
        // leave this call.
        if (movement->_wayPoints.size() < 2) return;
        movement->ResetPath();
    }
    MoveToNextWayPoint();
}

void FallingRobotEnemy::Die() {
    SetTrigger(DieTrigger);
    Actor::Die();
}

void FallingRobotEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_delayBeforeJump", _delayBeforeJump);
    f("_jumpForce", _jumpForce);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
