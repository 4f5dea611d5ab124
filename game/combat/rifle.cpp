/*
 * Makes a shot in two steps that share the marker in _bulletData.Target: CalculateBulletTarget
 * puts the marker at the aim point, and Shoot plays the effects and schedules CreateBullet, which
 * launches a copy of the template with _bulletData. The aim must be taken before the delay runs
 * out, as the bullet gets whatever the data holds then. CopyDamage keeps the damage in that data
 * level with the player's progress, and a bullet's miss is passed on through the rifle's own
 * event.
 */
#include "game/combat/rifle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/data/copy.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/foundation/coroutine_actions.h"
#include "game/persistence/player_data_controller.h"

namespace sniper {

namespace {
constexpr float kBulletDelay = 0.1f;  // seconds of game time between the release and the bullet
constexpr std::string_view kShootTrigger = "Shoot";
}  // namespace

void Rifle::OnFirstFrame() {
    _playerData = Leveling::PlayerDataController::Instance();
    if (Leveling::PlayerDataController* data = _playerData.Get()) {
        data->OnDataChanged.Add(*this, [this] { CopyDamage(); });
        // The subscription reports later changes only; this call fetches the damage the player
        // already has.
        CopyDamage();
    }
    _animator = Get<engine::Animator>();
}

void Rifle::OnDestroyed() {
    if (Leveling::PlayerDataController* data = _playerData.Get()) data->OnDataChanged.Remove(*this);
    // A marker detached by a shot into the sky is a scene root now; it belongs to this level.
    if (engine::Transform* marker = _bulletData.Target.Get(); marker && !marker->Parent()) {
        engine::Destroy(marker->Owner());
    }
}

void Rifle::CopyDamage() {
    if (Leveling::PlayerDataController* data = _playerData.Get()) _bulletData.Damage = data->Damage();
}

void Rifle::CalculateBulletTarget(engine::Camera& camera) {
    engine::Transform* marker = _bulletData.Target.Get();
    if (!marker) {
        engine::Log::Error("Rifle {0}: the bullet target is missing", Owner().Name());
        return;
    }
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Ray ray =
        camera.ScreenRay({static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f});
    // Targets moved this frame must be where the player sees them.
    engine::Physics::SyncTransforms();
    if (auto hit = engine::Physics::CastRay(ray)) {
        engine::Transform& hitTransform = hit->collider->GetTransform();
        Debug::D("sniped {0}", hitTransform.Owner().Name());
        // Parent first, then position: the hit point is written last, so it holds whatever the
        // change of parent did to the marker.
        marker->SetParent(&hitTransform, true);
        marker->SetPosition(hit->point);
    } else {
        marker->SetParent(nullptr, true);
        // A ray from (0, 2, 0) along (0, 0, 1) puts the marker at (0, 2, 200).
        marker->SetPosition(ray.origin + ray.direction * kMissDistance);
    }
}

void Rifle::Shoot() {
    if (_shootEffect) _shootEffect->Play();
    if (engine::AudioSource* sound = _shootSound.Get()) sound->Play();
    // The rifle may be destroyed during the delay, so the action holds a Ref and does nothing once
    // it is gone; a captured this would dangle.
    engine::Ref<Rifle> self(this);
    CoroutineActions::ExecuteAction(kBulletDelay, [self] {
        if (Rifle* rifle = self.Get()) rifle->CreateBullet();
    });
}

void Rifle::CreateBullet() {
    if (!_bulletTemplate) {
        engine::Log::Error("Rifle {0}: no bullet template", Owner().Name());
        return;
    }
    const engine::Transform& spawn = _bulletSpawnPoint ? *_bulletSpawnPoint : GetTransform();
    // Under the level's root, so that unloading the level also removes a bullet in flight.
    engine::SceneObject& copy = engine::CreateCopy(*_bulletTemplate, &GetTransform().Root().Owner(),
                                                   spawn.Position(), spawn.Rotation());
    Bullet* bullet = copy.GetInChildren<Bullet>();
    if (!bullet) {
        engine::Log::Error("Rifle {0}: the bullet template {1} has no Bullet", Owner().Name(), copy.Name());
        engine::Destroy(copy);
        return;
    }
    bullet->Init(_bulletData);
    bullet->DestroyedWithoutHit.Add(*this, [this](Bullet& missed) {
        missed.DestroyedWithoutHit.Remove(*this);
        BulletDestroyedWithoutHit.Raise();
    });
    // Set here and not in Shoot, so that the animation starts with the bullet and a shot that
    // failed above plays none.
    if (_animator) _animator->SetTrigger(kShootTrigger);
}

void Rifle::Reflect(engine::Fields& f) {
    f("_bulletTemplate", _bulletTemplate);
    f("_bulletSpawnPoint", _bulletSpawnPoint);
    f("_bulletData", _bulletData);
    f("_shootEffect", _shootEffect);
    f("_shootSound", _shootSound);
    f("_baseCameraPoint", _baseCameraPoint);
    f("_scopeCameraPoint", _scopeCameraPoint);
    f("_afterScopeCameraPoint", _afterScopeCameraPoint);
}

}  // namespace sniper
