/*
 * Bursts particles outwards and later steers them all to one icon. PlayEffect emits them and books
 * TurnToIcon, which reads them back, gives each a new velocity and lifetime, and writes them to
 * the system again. OnCreate must have found the particle system; without it both steps do
 * nothing.
 */
#include "game/effects/effects_coffee_manager.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper {

namespace {
constexpr float kParticleLifetime = 1000;
constexpr float kBurstSpeed = 30;
constexpr float kFlySeconds = 12;
}  // namespace

void EffectsCoffeeManager::OnCreate() {
    rewardPS = Get<engine::ParticleSystem>();
    SetEnabled(true);
}

float EffectsCoffeeManager::Aspect() const {
    // Without a usable scale the particles' space is taken as the camera's pixels.
    const engine::Transform* aspect = aspectTr.Get();
    const float a = aspect ? aspect->Position().x : 1.0f;
    // PlayEffect and TurnToIcon divide by this value, so 0 is replaced by 1.
    return a != 0 ? a : 1.0f;
}

void EffectsCoffeeManager::PlayEffect() {
    engine::ParticleSystem* ps = rewardPS.Get();
    if (!ps) return;
    ps->Play();
    const engine::Camera* camera = engine::Camera::Main();
    const float a = Aspect();
    const float width = camera ? static_cast<float>(camera->PixelWidth()) : 0.0f;
    const float height = camera ? static_cast<float>(camera->PixelHeight()) : 0.0f;
    engine::Random& random = engine::World::Current().GetRandom();
    const int count = random.Range(particleCount.x, particleCount.y);
    engine::ParticleEmitParams params;
    // With a scale of 2 and a 1080 by 1920 camera the burst starts at about (270, 533).
    params.position = engine::Vec3{width / a * 0.5f, height / a / 1.8f, 0.0f};
    // Far longer than the wait for TurnToIcon, so the particles are still alive when it sets their
    // final lifetime.
    params.startLifetime = kParticleLifetime;
    params.startSize = particlesSize;
    params.startColor = engine::Color::White;
    for (int i = 0; i < count; ++i) {
        params.velocity = random.InsideUnitSphere() * kBurstSpeed;
        ps->Emit(params, 1);
    }
    // The delayed action may outlive this object, so it holds a reference and checks it.
    engine::Ref<EffectsCoffeeManager> self(this);
    CoroutineActions::ExecuteAction(kTurnDelay, [self] {
        if (EffectsCoffeeManager* manager = self.Get()) manager->TurnToIcon();
    });
}

void EffectsCoffeeManager::TurnToIcon() {
    engine::ParticleSystem* ps = rewardPS.Get();
    if (!ps) return;
    const float a = Aspect();
    const engine::UiRect* icon = energyIconTr.Get();
    const engine::Vec3 target = icon ? icon->GetTransform().Position() : engine::Vec3{0.0f};
    ps->GetParticles(particles);
    for (engine::Particle& particle : particles) {
        // The particle is scaled up to the icon's space and the difference scaled back: with a =
        // 2, target x 100 and particle x 20, (100 - 40) / 2 / 12 = 2.5, which covers the missing
        // 30 units in 12 seconds.
        particle.velocity = (target - particle.position * a) / a / kFlySeconds;
        particle.remainingLifetime = kFlySeconds;
    }
    ps->SetParticles(particles);
}

void EffectsCoffeeManager::Reflect(engine::Fields& f) {
    f("aspectTr", aspectTr);
    f("particleCount", particleCount);
    f("energyIconTr", energyIconTr);
    f("particlesSize", particlesSize);
}

}  // namespace sniper
