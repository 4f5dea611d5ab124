#pragma once
// Bullet: the shot in flight. It slows the game down, homes in on the shared target marker every
// physics step, and carries the camera point that the camera rig follows. The first contact
// resolves the shot: a weak point takes the damage (the bullet stays stuck in it for a while),
// anything else is a miss. A bullet that touches nothing is a miss after its lifetime. Normal
// speed returns when the bullet is destroyed.

#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class GameplayUI;

class Bullet : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "Bullet";
    /// Traces what each bullet homes in on.
    using Debug = DebugLog<Bullet>;

    /// The parameters of one shot, copied into each bullet.
    struct BulletData {
        /// The level's target marker; every copy refers to the same one.
        engine::Ref<engine::Transform> Target;
        /// World units per second of game time.
        float Speed = 0;
        /// Real seconds between a weak-point hit and the bullet's removal.
        float DestroyDelayAfterHit = 0;
        /// Damage dealt to a weak point; the rifle takes it from the player's progress.
        int32_t Damage = 0;
        /// Flight time in real seconds, used with useFixedTime.
        float Time = 0;
        /// Derive the speed from Time instead of using Speed.
        bool useFixedTime = false;

        void Reflect(engine::Fields& f);
    };

    /// Real seconds a bullet flies before it counts as a miss (without useFixedTime).
    float _lifeTime = 0;
    /// Played on contact.
    engine::Ref<engine::ParticleSystem> _hitVFX;
    /// The visible bullet, hidden on contact.
    engine::Ref<engine::SceneObject> _model;
    /// Animation controller of the bullet's camera mount; its transform is the camera point.
    engine::Ref<engine::Animator> _cameraAnimator;
    /// Not used by the code.
    engine::Ref<engine::Transform> _cameraContainer;

    /// Raised after a miss, once the bullet's object has been destroyed.
    engine::Event<Bullet&> DestroyedWithoutHit;

    /// The point the camera rig follows during the flight (null without a camera mount).
    engine::Transform* PointCamera() const;
    /// True from Init until the first contact or the end of the lifetime.
    bool IsFlying() const { return _flying; }
    const BulletData& Data() const { return _bulletData; }

    /// Starts the flight; the rifle calls it right after creating the bullet.
    void Init(BulletData bulletData);

    void OnPhysicsStep() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnDestroyed() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine LifeTime();
    void Miss();
    void FollowBulletWithCamera();
    void ShowTextHit(const char* text, bool isGood);

    engine::Ref<engine::RigidBody> _rigidbody;
    bool _flying = false;
    /// Set at the first contact; later contacts (a second collider touched in the same step, or
    /// the stuck bullet touching the actor's body) do not resolve the shot again.
    bool _resolved = false;
    BulletData _bulletData;
    engine::Ref<GameplayUI> _gameplayUI;
};

}  // namespace sniper
