/*
 * The plane's flight can end in two ways. Entering a death trigger while alive stops it, plays the
 * explosion and kills the player. Die instead throws off the damaged wing, gives the body to
 * physics and starts a routine that turns the nose down over several frames.
 */
#include "game/actors/plane_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/camera_shake.h"
#include "game/actors/rotator.h"
#include "game/actors/weak_point.h"
#include "game/flow/level.h"

namespace sniper::Actor {

void PlaneEnemy::StartMoving() {
    for (const auto& trail : _engineVFXs) {
        if (engine::ParticleSystem* vfx = trail.Get()) vfx->Play();
    }
    for (const auto& ref : _engines) {
        if (Rotator* propeller = ref.Get()) propeller->StartRotating();
    }
    Actor::StartMoving();
    ThreatStarted.Raise(_approachWarning);
}

void PlaneEnemy::StopEngineTrails() {
    for (const auto& trail : _engineVFXs) {
        if (engine::ParticleSystem* vfx = trail.Get()) vfx->Stop();
    }
}

void PlaneEnemy::OnDeathTriggerEntered() {
    // A plane shot down is no longer flying at the player: falling through a volume it only falls.
    if (IsDead()) return;
    StopEngineTrails();
    StopMovement();
    if (engine::ParticleSystem* explosion = _explosionVFX.Get()) explosion->Play();
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake(1, 1);
    KillPlayer();
}

void PlaneEnemy::Die() {
    BreakOffWing();
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake(0, 0);
    Actor::Die();
    StartFalling();
}

// Takes the first destroyed weak point in list order, then looks for the wing whose sub-tree holds
// that same point. If either search finds nothing, no wing comes off and the plane falls whole.
void PlaneEnemy::BreakOffWing() {
    const WeakPoint* destroyed = nullptr;
    for (const auto& ref : _weakPoints) {
        const WeakPoint* point = ref.Get();
        if (point && point->IsWeakPointDestroyed()) {
            destroyed = point;
            break;
        }
    }
    if (!destroyed) return;
    engine::Transform* wing = nullptr;
    for (const auto& ref : wings) {
        engine::Transform* candidate = ref.Get();
        // Compares with a single weak point found under the wing, so a second one in the same
        // sub-tree could go unnoticed.
        if (candidate && candidate->Owner().GetInChildren<WeakPoint>(true) == destroyed) {
            wing = candidate;
            break;
        }
    }
    if (!wing) return;

    if (auto* trail = wing->Owner().GetInChildren<engine::ParticleSystem>()) trail->Stop();
    const engine::Vec3 weakPosition = destroyed->GetTransform().Position();
    // The push starts level with the weak point in x and y but at the wing's own z: a point at (4,
    // 2, 9) on a wing at z 6 gives (4, 2, 6).
    const engine::Vec3 centre(weakPosition.x, weakPosition.y, wing->Position().z);
    engine::Random& random = engine::World::Current().GetRandom();
    Level* level = Level::Instance();
    for (engine::RigidBody* piece : wing->Owner().GetAllInChildren<engine::RigidBody>()) {
        // Needed before the push and the torque, which a kinematic body would ignore.
        piece->SetKinematic(false);
        piece->AddExplosionForce(_forceExplosion, centre, kWingExplosionRadius, kWingExplosionUpwards);
        // Each axis -1 or 0: the pieces only ever tumble one way.
        const engine::Vec3 spin(static_cast<float>(random.Range(-1, 1)),
                                static_cast<float>(random.Range(-1, 1)),
                                static_cast<float>(random.Range(-1, 1)));
        // A spin of (-1, 0, -1) with `_forceTorque` 50 gives a torque of (-50, 0, -50). A piece
        // that draws zero on all three axes gets none.
        piece->AddTorque(spin * _forceTorque);
        // Taken out of the wing, so the piece no longer follows the falling plane.
        piece->GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
    }
}

void PlaneEnemy::StartFalling() {
    for (const auto& ref : _engines) {
        if (Rotator* propeller = ref.Get()) propeller->_working = false;
    }
    if (engine::RigidBody* body = _rigidbody.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    StartRoutine(NoseDownRoutine());
}

engine::Routine PlaneEnemy::NoseDownRoutine() {
    const engine::Transform& transform = GetTransform();
    // The new forward is the plane's present down and the new up its present forward. From level
    // flight the nose ends straight down; a banked plane turns towards its own belly instead.
    const engine::Quat target = engine::LookRotation(-transform.Up(), transform.Forward());
    engine::Ref<engine::RigidBody> body = _rigidbody;
    // The start is fixed once, so each frame blends from the same pose and the turn advances
    // evenly with time.
    const engine::Quat start = body ? body->Rotation() : transform.Rotation();
    const engine::Clock& clock = engine::World::Current().GetClock();
    float t = 0;
    // With a time of zero or less the loop is skipped, which also avoids dividing by zero, and the
    // rotation stays as it is. With 1 s and frames of 0.25 s the blend goes 0.25, 0.5, 0.75, 1.
    while (t < _fallRotationTime) {
        t += clock.frameTime;
        const engine::Quat rotation = engine::Lerp(start, target, t / _fallRotationTime);
        // Checked every frame, since the body may go between frames; the turn then carries on
        // through the transform.
        if (engine::RigidBody* rigidbody = body.Get()) {
            rigidbody->SetRotation(rotation);
        } else {
            GetTransform().SetRotation(rotation);
        }
        co_await engine::WaitFrame{};
    }
}

void PlaneEnemy::Reflect(engine::Fields& f) {
    Actor::Reflect(f);
    f("_fallRotationTime", _fallRotationTime);
    f("_engines", _engines);
    f("_explosionVFX", _explosionVFX);
    f("_engineVFXs", _engineVFXs);
    f("wings", wings);
    f("_approachWarning", _approachWarning);
}

}  // namespace sniper::Actor
