/*
 * Turns weak-point hits into health loss and death, and ties an actor's waypoint walk to its trail
 * effect. While active, the actor listens to its movement and weak points. A hit goes through
 * OnWeakPointDamageReceived to ReceiveDamage, which reports it and, once health runs out, calls
 * Die to stop everything and raise Died. RunWayPointActions performs a waypoint's actions one
 * after another, using routines from the movement and an attack supplied by the caller. Component
 * references are checked before use, so an actor without a movement, animator or trail skips those
 * steps.
 */
#include "game/actors/actor.h"

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/data/copy.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/actor_movement.h"
#include "game/actors/arrow_pointer.h"
#include "game/actors/death_trigger.h"
#include "game/actors/way_point.h"
#include "game/actors/weak_point.h"
#include "game/flow/level.h"

namespace sniper::Actor {

// Each activation starts a fresh life with full health. The subscriptions are keyed by this actor,
// which lets OnDeactivate remove them, so reactivation does not leave two handlers on one weak
// point.
void Actor::OnActivate() {
    _health = _maxHealth;
    _isDead = false;
    if (ActorMovement* movement = _movement.Get()) {
        movement->OnWayPointReached.Add(*this, [this](WayPoint& wayPoint) { OnWayPointReached(wayPoint); });
    }
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) {
            point->DamageReceived.Add(*this, [this](int damage) { OnWeakPointDamageReceived(damage); });
        }
    }
}

void Actor::OnDeactivate() {
    if (ActorMovement* movement = _movement.Get()) movement->OnWayPointReached.Remove(*this);
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) point->DamageReceived.Remove(*this);
    }
}

void Actor::OnTriggerEntered(engine::Collider& other) {
    if (other.Owner().Get<DeathTrigger>()) OnDeathTriggerEntered();
}

// ReceiveDamage is private, so an override that changes or filters the damage has to call this
// version for health to drop.
void Actor::OnWeakPointDamageReceived(int damage) {
    ReceiveDamage(damage);
}

void Actor::ReceiveDamage(int damage) {
    // Health is not clamped: with a maximum of 3, two hits of 2 leave 1 and then -1, and the
    // second one kills.
    _health -= damage;
    // Raised before the death check, so listeners hear of the fatal hit before Died.
    DamageReceived.Raise(damage);
    // Hits on the weak points of a dead actor are still reported, but it dies only once.
    if (_health <= 0 && !_isDead) {
        _isDead = true;
        Die();
    }
}

void Actor::OnWayPointReached(WayPoint& wayPoint) {
    // A waypoint without actions leaves the trail playing.
    if (!wayPoint.Actions().empty()) StopTrack();
}

void Actor::StartMoving() {
    ActorMovement* movement = _movement.Get();
    if (movement && movement->HasNextWayPoint()) movement->MoveToNextWaypoint();
    PlayTrack();
}

void Actor::MoveToNextWayPoint() {
    // The trail starts first, so if the walk reports its waypoint within this call, the stop in
    // OnWayPointReached still comes last.
    PlayTrack();
    if (ActorMovement* movement = _movement.Get()) movement->MoveToNextWaypoint();
}

void Actor::StopMovement() {
    if (ActorMovement* movement = _movement.Get()) movement->StopAllRoutines();
    StopTrack();
}

void Actor::Die() {
    _isDead = true;
    // This ends the actor's own routines; the walk runs on the movement component and needs
    // StopMovement.
    StopAllRoutines();
    StopMovement();
    DisableAllIndicators();
    // Raised last, so listeners such as ActorManager find the actor already stopped and marked
    // dead.
    InvokeDiedEvent();
}

void Actor::DisableAllIndicators() {
    if (engine::Transform* pivot = _centrePivot.Get()) {
        // The pivot is the key under which ActorManager registered the arrow.
        if (ArrowPointer* arrows = ArrowPointer::Instance()) arrows->RemoveTarget(pivot);
    }
    for (const auto& weakPoint : _weakPoints) {
        WeakPoint* point = weakPoint.Get();
        if (point && point->IsIndicatorActive()) point->DisableIndicator();
    }
}

void Actor::Unbreakable() {
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) point->Unbreakable();
    }
}

void Actor::Breakable() {
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) point->Breakable();
    }
}

void Actor::ShowArrowHelp() {
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) point->EnableIndicator();
    }
}

void Actor::HideArrowHelp() {
    for (const auto& weakPoint : _weakPoints) {
        if (WeakPoint* point = weakPoint.Get()) point->DisableIndicator();
    }
}

void Actor::SetTrigger(std::string_view name) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

void Actor::SetBool(std::string_view name, bool value) {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(name, value);
}

void Actor::PlayTrack() {
    if (engine::ParticleSystem* track = _trackVFX.Get()) track->Play();
}

void Actor::StopTrack() {
    if (engine::ParticleSystem* track = _trackVFX.Get()) track->Stop();
}

void Actor::Reflect(engine::Fields& f) {
    f("_movement", _movement);
    f("_rigidbody", _rigidbody);
    f("_animator", _animator);
    f("_centrePivot", _centrePivot);
    f("_maxHealth", _maxHealth);
    f("_weakPoints", _weakPoints);
    f("_forceExplosion", _forceExplosion);
    f("_forceTorque", _forceTorque);
    f("_trackVFX", _trackVFX);
}

engine::Routine Actor::RunWayPointActions(
    engine::Ref<WayPoint> wayPoint, std::function<engine::Routine(engine::Ref<engine::Transform>)> attack) {
    for (size_t i = 0;; ++i) {
        // Looked up again on every pass, because the waypoint may be destroyed while an action is
        // awaited. With two actions, Look then Shoot, the pass with i = 2 ends the loop.
        WayPoint* point = wayPoint.Get();
        if (!point || i >= point->Actions().size()) break;
        // Copied, so nothing here refers into the waypoint's list across a wait.
        const WayPointAction action = point->Actions()[i];
        engine::Transform* target = action.Target();
        ActorMovement* movement = _movement.Get();
        switch (action.Type()) {
            case WayPointAction::ActionType::Look:
                if (movement && target) co_await movement->LookAt(*target);
                break;
            case WayPointAction::ActionType::Aim:
                if (movement && target) co_await movement->AimAt(*target);
                break;
            case WayPointAction::ActionType::Shoot:
                // Unlike Look and Aim, this runs even without a target, so `attack` must cope with
                // an empty reference.
                co_await attack(target);
                break;
        }
    }
}

engine::Vec3 Actor::PositionOr(const engine::Ref<engine::Transform>& point) const {
    const engine::Transform* transform = point.Get();
    return transform ? transform->Position() : GetTransform().Position();
}

void Actor::ShowEffectUnderLevel(const engine::AssetRef<engine::Template>& effect, engine::Vec3 position) {
    if (!effect) return;
    Level* level = Level::Instance();
    // Without a current level the copy is created with no parent.
    engine::CreateCopy(*effect, level ? &level->Owner() : nullptr, position, engine::kIdentity);
}

}  // namespace sniper::Actor
