/*
 * Answers the entry of a marked object with a splash copy at the nearest point of the water's
 * collider and a camera shake. The copy's own particle timings decide how long EffectCopies keeps
 * it.
 */
#include "game/effects/water.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/data/copy.h"
#include "engine/particles/particle_system.h"
#include "game/actors/camera_shake.h"
#include "game/effects/effect_copies.h"
#include "game/effects/splash_creator.h"

namespace sniper {

void Water::OnCreate() {
    _collider = Get<engine::Collider>();
}

void Water::OnTriggerEntered(engine::Collider& other) {
    if (!other.Owner().Get<SplashCreator>()) return;
    const engine::Collider* water = _collider.Get();
    // Without the collider or the template there is neither splash nor shake.
    if (!water || !_splashVFX) return;
    const engine::Vec3 point = water->ClosestPoint(other.GetTransform().Position());
    engine::SceneObject& splash = engine::CreateCopy(*_splashVFX, nullptr, point, engine::kIdentity);
    EffectCopies::Track(splash, SplashSeconds(splash));
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake(0, 0);
}

float Water::SplashSeconds(const engine::SceneObject& splash) {
    float seconds = 0;
    for (const engine::ParticleSystem* ps : splash.GetAllInChildren<engine::ParticleSystem>(true)) {
        // Takes the longest system, not the total: 0.5 + 2 + 1 = 3.5 s beside 0 + 1 + 1 = 2 s
        // keeps the copy 3.5 s.
        seconds = std::max(seconds, ps->main.startDelay + ps->main.duration + ps->main.startLifetime);
    }
    return seconds;
}

void Water::Reflect(engine::Fields& f) {
    f("_splashVFX", _splashVFX);
}

}  // namespace sniper
