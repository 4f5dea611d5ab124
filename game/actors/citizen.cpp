#include "game/actors/citizen.h"

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/random.h"
#include "game/actors/actor_movement.h"
#include "game/actors/ragdoll_controller.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper::Actor {

void Citizen::OnCreate() {
    Actor::OnCreate();
    ChooseModel();
    const engine::Animator* model = _animator.Get();
    RagdollController* ragdoll = model ? model->Owner().Get<RagdollController>() : nullptr;
    _ragdoll = ragdoll ? ragdoll : Get<RagdollController>();
}

void Citizen::ChooseModel() {
    if (_models.empty()) return;
    const int count = static_cast<int>(_models.size());
    _modelIndex = engine::World::Current().GetRandom().Range(0, count);
    _animator = _models[static_cast<size_t>(_modelIndex)];
    const engine::Animator* chosen = _animator.Get();
    for (int i = 0; i < count; ++i) {
        const engine::Animator* model = _models[static_cast<size_t>(i)].Get();
        if (i == _modelIndex || !model) continue;
        engine::SceneObject& look = model->Owner();
        // A look listed twice, or one on an object that holds the chosen look or the citizen
        // itself, must stay on.
        const bool holdsChosen =
            chosen && (&chosen->Owner() == &look || chosen->Owner().IsDescendantOf(look));
        if (holdsChosen || &look == &Owner() || Owner().IsDescendantOf(look)) continue;
        look.SetActive(false);
    }
}

void Citizen::StartMoving() {
    // Both steps run on the shared service, so death does not cancel them; a citizen shot dead
    // before they come lies still as a ragdoll, so neither its root runs off nor its bubble shows.
    engine::Ref<Citizen> self = this;
    CoroutineActions::ExecuteAction(_delayBeforeRun, [self] {
        Citizen* citizen = self.Get();
        if (!citizen || citizen->IsDead()) return;
        citizen->SetTrigger(RunTrigger);
        citizen->Actor::StartMoving();
    });
    CoroutineActions::ExecuteAction(_delayBeforeText, [self] {
        Citizen* citizen = self.Get();
        if (!citizen || citizen->IsDead()) return;
        if (engine::Animator* text = citizen->_textAnimator.Get()) text->SetEnabled(true);
    });
}

void Citizen::OnWayPointReached(WayPoint&) {
    ActorMovement* movement = _movement.Get();
    if (!movement) return;
    if (!movement->HasNextWayPoint() && _loopMovement) {
        // A walk to the waypoint it stands on ends at once: looping one waypoint would never
        // leave this call.
        if (movement->_wayPoints.size() < 2) return;
        movement->ResetPath();
    }
    movement->MoveToNextWaypoint();
}

void Citizen::Die() {
    if (RagdollController* ragdoll = _ragdoll.Get()) {
        if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
        ragdoll->ActivateRagdoll();
    }
    Actor::Die();
}

void Citizen::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_models", _models);
    f("_textAnimator", _textAnimator);
    f("_loopMovement", _loopMovement);
    f("_delayBeforeRun", _delayBeforeRun);
    f("_delayBeforeText", _delayBeforeText);
}

}  // namespace sniper::Actor
