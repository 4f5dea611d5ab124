/*
 * A timed call to Jump frees the body, pushes it off the carrier and moves the actor under the
 * current level. A Ground contact while alive freezes the body again and hands over to the
 * subclass through OnLanded. From then on, reaching a waypoint sends the actor to the next one.
 */
#include "game/actors/drop_in_actor.h"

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

void DropInActor::StartMoving() {
    engine::Ref<DropInActor> self = this;
    // The action holds a Ref and tests it when the delay ends, because the actor may be gone by
    // then.
    CoroutineActions::ExecuteAction(_delayBeforeJump, [self] {
        if (DropInActor* actor = self.Get()) actor->Jump();
    });
}

void DropInActor::Jump() {
    engine::Transform& transform = GetTransform();
    if (engine::RigidBody* body = _rigidbody.Get()) {
        // Comes before the force, since a kinematic body ignores forces. With `_jumpForce` 100 the
        // push is 75 forward and 25 up, about 79 in total.
        body->SetKinematic(false);
        body->AddForce(_jumpForce * (kJumpForward * transform.Forward() + kJumpUp * transform.Up()));
    }
    // Off the carrier: from now on the actor belongs to the level.
    LevelManager* manager = LevelManager::Instance();
    Level* level = manager ? manager->currentLevel.Get() : nullptr;
    transform.SetParent(level ? &level->GetTransform() : nullptr, true);
    ThreatStarted.Raise(_approachWarning);
}

void DropInActor::OnCollision(const engine::Contact& contact) {
    if (Health() <= 0 || !contact.collider || !contact.collider->Owner().Get<Ground>()) return;
    SetTrigger(LandTrigger);
    if (engine::RigidBody* body = _rigidbody.Get()) body->SetKinematic(true);
    OnLanded();
}

void DropInActor::OnWayPointReached(WayPoint&) {
    ActorMovement* movement = _movement.Get();
    if (movement && !movement->HasNextWayPoint()) {
        // A one-point loop is standing still: the walk to the point it stands on ends at once.
        if (movement->_wayPoints.size() < 2) return;
        // Rewinds first, so that the move below has a next waypoint to go to.
        movement->ResetPath();
    }
    MoveToNextWayPoint();
}

void DropInActor::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_delayBeforeJump", _delayBeforeJump);
    f("_jumpForce", _jumpForce);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
