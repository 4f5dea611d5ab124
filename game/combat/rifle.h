#pragma once
// Rifle: turns the player's aim into a shot. Pressing the shoot button pins the level's target
// marker where the scope camera's centre ray meets something; releasing it creates a bullet that
// flies to the marker with the player's current damage.

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/template.h"
#include "engine/particles/particle_system.h"
#include "game/combat/bullet.h"
#include "game/foundation/debug_log.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace sniper {

namespace Leveling {
class PlayerDataController;
}

class Rifle : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "Rifle";
    /// Traces what each shot was aimed at.
    using Debug = DebugLog<Rifle>;

    /// World units from the camera at which the marker is put when the aim ray hits nothing.
    static constexpr float kMissDistance = 200;

    engine::AssetRef<engine::Template> _bulletTemplate;
    /// Where and how the bullet is created.
    engine::Ref<engine::Transform> _bulletSpawnPoint;
    /// Parameters copied into each bullet; Damage is taken from the player's progress.
    Bullet::BulletData _bulletData;
    /// Muzzle effect (optional).
    engine::Ref<engine::ParticleSystem> _shootEffect;
    /// The crack of the shot, played with the muzzle effect (optional).
    engine::Ref<engine::AudioSource> _shootSound;
    engine::Ref<engine::Transform> _baseCameraPoint;
    engine::Ref<engine::Transform> _scopeCameraPoint;
    engine::Ref<engine::Transform> _afterScopeCameraPoint;

    /// Raised after a bullet was removed without hitting a weak point.
    engine::Event<> BulletDestroyedWithoutHit;

    engine::Transform* BaseCameraPoint() const { return _baseCameraPoint.Get(); }
    engine::Transform* ScopeCameraPoint() const { return _scopeCameraPoint.Get(); }
    engine::Transform* AfterScopeCameraPoint() const { return _afterScopeCameraPoint.Get(); }
    /// The rifle's own animation controller (taken before the first frame).
    engine::Animator* Animator() const { return _animator.Get(); }

    /// Pins the target marker where the camera's ray through the screen centre hits a collider
    /// (the marker then moves with it), or 200 units along the ray, detached, when it hits nothing.
    void CalculateBulletTarget(engine::Camera& camera);
    /// Plays the muzzle effect; 0.1 s of game time later creates and launches the bullet.
    void Shoot();

    void OnFirstFrame() override;
    void OnDestroyed() override;
    void Reflect(engine::Fields& f) override;

private:
    void CreateBullet();
    void CopyDamage();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Leveling::PlayerDataController> _playerData;
};

}  // namespace sniper
