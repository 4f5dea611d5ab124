/*
 * Carries a dropping figure from its jump through the landing to its death. The RagdollController
 * fetched in OnCreate supplies the bodies that Jump holds still and makes the switch to physics in
 * Die. Whatever the figure leaves behind is moved under the level's transform, so it no longer
 * follows the figure.
 */
#include "game/actors/terrorist.h"

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/actors/ragdoll_controller.h"
#include "game/flow/level.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper::Actor {

namespace {

engine::Transform* LevelRoot() {
    Level* level = Level::Instance();
    return level ? &level->GetTransform() : nullptr;
}

}  // namespace

void Terrorist::OnCreate() {
    Actor::OnCreate();
    _ragdoll = Get<RagdollController>();
}

void Terrorist::Jump() {
    if (const RagdollController* ragdoll = _ragdoll.Get()) {
        // GetAllRb includes the base body, so DropInActor::Jump has to run after this loop for
        // anything it sets on that body to last.
        for (const auto& part : ragdoll->GetAllRb()) {
            if (engine::RigidBody* body = part.Get()) body->SetKinematic(true);
        }
    }
    DropInActor::Jump();
}

void Terrorist::OnLanded() {
    // The action runs 1.5 seconds later, when the figure may be gone; the Ref lets the lambda
    // notice this, which a captured `this` could not.
    engine::Ref<Terrorist> self = this;
    CoroutineActions::ExecuteAction(kRunDelay, [self] {
        if (Terrorist* terrorist = self.Get()) terrorist->RunOff();
    });
}

void Terrorist::RunOff() {
    // A ragdoll shot during the landing pause stays where it fell.
    if (IsDead()) return;
    SetBool(RunBool, true);
    MoveToNextWayPoint();
}

void Terrorist::RemoveParachute() {
    engine::Transform* parachute = _parachute.Get();
    // The pose is saved before the parachute changes parent and the animator rebinds, then written
    // back after both. The fallback values are never applied, as the write is guarded by the same
    // null check.
    const engine::Vec3 position = parachute ? parachute->Position() : engine::Vec3(0.0f);
    const engine::Quat rotation = parachute ? parachute->Rotation() : engine::kIdentity;
    engine::Transform* root = LevelRoot();
    if (parachute) parachute->SetParent(root, true);
    if (engine::SkinnedMeshRenderer* mesh = _parashuteSMR.Get()) mesh->GetTransform().SetParent(root, true);
    if (engine::SkinnedMeshRenderer* mesh = _backPackSMR.Get()) mesh->GetTransform().SetParent(root, true);
    engine::Animator* animator = _animator.Get();
    // Its curves pointed into the parts that just left.
    if (animator) animator->Rebind();
    if (parachute) {
        parachute->SetPosition(position);
        parachute->SetRotation(rotation);
    }
    // Comes after Rebind, so that rebinding cannot undo the chosen state.
    if (animator) animator->Play(GotDynamiteState);
}

void Terrorist::Die() {
    // Clears only the rotation bits: a body frozen in X position and in all rotation keeps its X
    // position frozen.
    if (engine::RigidBody* body = _rigidbody.Get())
        body->SetConstraints(body->Constraints() & ~engine::kFreezeRotation);
    if (RagdollController* ragdoll = _ragdoll.Get()) ragdoll->ActivateRagdoll();
    if (engine::Transform* dynamite = _dynamite.Get()) {
        dynamite->SetParent(LevelRoot(), true);
        if (auto* body = dynamite->Owner().Get<engine::RigidBody>()) body->SetKinematic(false);
    }
    SetTrigger(DieTrigger);
    if (engine::ParticleSystem* effect = _VFXDeath.Get()) effect->Play();
    Actor::Die();
}

void Terrorist::Reflect(engine::Fields& f) {
    DropInActor::Reflect(f);
    f("_parachute", _parachute);
    f("_parashuteSMR", _parashuteSMR);
    f("_backPackSMR", _backPackSMR);
    f("_dynamite", _dynamite);
    f("_VFXDeath", _VFXDeath);
}

}  // namespace sniper::Actor
