/*
 * Brings a building down in one of two ways and tells listeners about it. The rigid bodies beneath
 * it are gathered at creation. Destroy then either pushes them apart, away from a point found by a
 * ray from the shot's source, or starts a routine that lowers the whole building frame by frame.
 * The event is raised without waiting for that routine, so a sinking building can still be moving
 * when listeners hear of it.
 */
#include "game/combat/building.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/copy.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/camera_shake.h"
#include "game/flow/level.h"

namespace sniper {

void Building::OnCreate() {
    for (engine::RigidBody* body : Owner().GetAllInChildren<engine::RigidBody>(true))
        _buildingParts.emplace_back(body);
}

void Building::Destroy(engine::Vec3 shotPosition) {
    // Set before the event is raised, so listeners already see IsDestroyed() as true.
    _isDestroyed = true;
    if (_useRigidbodyOption) {
        Burst(shotPosition);
    } else {
        StartRoutine(SinkRoutine());
    }
    Destroyed.Raise(*this);
}

// Casts a ray from the source at the building's origin and accepts the hit only if its collider
// sits on this object or below it. From further away than kImpactRayLength the ray can end short,
// and the source itself then serves as the impact point.
engine::Vec3 Building::ImpactPoint(engine::Vec3 shotPosition) const {
    engine::Vec3 toBuilding = GetTransform().Position() - shotPosition;
    engine::Ray ray = engine::Ray::Make(shotPosition, toBuilding);
    if (auto hit = engine::Physics::CastRay(ray, kImpactRayLength)) {
        const engine::SceneObject& hitObject = hit->collider->Owner();
        if (&hitObject == &Owner() || hitObject.IsDescendantOf(Owner())) return hit->point;
    }
    // Something else is in the way (or nothing at all): the parts fly away from the source.
    return shotPosition;
}

void Building::Burst(engine::Vec3 shotPosition) {
    const engine::Vec3 impact = ImpactPoint(shotPosition);
    engine::Random& random = engine::World::Current().GetRandom();
    for (const auto& ref : _buildingParts) {
        engine::RigidBody* part = ref.Get();
        if (!part) continue;
        // Each part flies along the line from the impact through its own position, with its own
        // random strength. As an impulse, 6 newton-seconds change the speed of a 2 kg part by 3
        // m/s, so heavy parts move less.
        engine::Vec3 direction = engine::Normalized(part->GetTransform().Position() - impact);
        float strength = random.Range(_minMaxForce.x, _minMaxForce.y);
        // A kinematic body ignores forces, so this has to come before AddForce.
        part->SetKinematic(false);
        part->AddForce(direction * strength, engine::ForceMode::Impulse);
    }
    engine::ParticleSystem* vfx = _destroyVFX.Get();
    if (!vfx) return;
    Level* level = Level::Instance();
    engine::SceneObject& copy = engine::CreateCopy(vfx->Owner(), level ? &level->Owner() : nullptr,
                                                   GetTransform().Position(), engine::kIdentity);
    // The source may be a hidden template object; the copy shows itself.
    if (!copy.ActiveSelf()) copy.SetActive(true);
    if (auto* effect = copy.Get<engine::ParticleSystem>(); effect && !effect->IsPlaying()) effect->Play();
    engine::Destroy(copy, kBurstEffectLifetime);
}

engine::Routine Building::SinkRoutine() {
    engine::Transform& transform = GetTransform();
    const engine::Vec3 start = transform.LocalPosition();
    const engine::Vec3 goal(start.x, _targetPositionY, start.z);
    const engine::Clock& clock = engine::World::Current().GetClock();
    float progress = 0;
    if (engine::ParticleSystem* vfx = _destroyVFX.Get()) vfx->Play();
    // With _destroyDuration 2 and frames of 0.5 s, progress goes 0.25, 0.5, 0.75, 1: four moves,
    // the last one onto the goal.
    while (progress < 1) {
        CameraShake* shake = CameraShake::Instance();
        if (shake && !shake->isShaking) shake->Shake(0, 0);
        // A duration of 0 or less sinks at once instead of dividing by zero.
        progress = _destroyDuration > 0 ? progress + clock.frameTime / _destroyDuration : 1.0f;
        // Land exactly on the goal: start + (goal − start) × 1 can miss it by a rounding step.
        transform.SetLocalPosition(progress >= 1 ? goal : start + (goal - start) * engine::Clamp01(progress));
        co_await engine::WaitFrame{};
    }
    // Looked up again because the reference may have emptied during the frames waited.
    if (engine::ParticleSystem* vfx = _destroyVFX.Get()) vfx->Stop();
}

void Building::Reflect(engine::Fields& f) {
    f("_useRigidbodyOption", _useRigidbodyOption);
    f("_minMaxForce", _minMaxForce);
    f("_targetPositionY", _targetPositionY);
    f("_destroyDuration", _destroyDuration);
    f("_destroyVFX", _destroyVFX);
}

}  // namespace sniper
