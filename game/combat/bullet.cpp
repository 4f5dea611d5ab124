/*
 * Flies one shot from launch to removal. Init copies the shot's data, works out speed and flight
 * time, and sends the camera after the bullet a little later. Each physics step then turns the
 * bullet to its marker and advances it, until a contact or the lifetime routine resolves the shot.
 * Two flags tie this together: _flying gates movement and the delayed camera change, while
 * _resolved lets only the first contact count. Nothing moves before Init, and the bullet's
 * destruction brings back normal game speed.
 */
#include "game/combat/bullet.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/actors/weak_point.h"
#include "game/combat/base_camera.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/rifle.h"
#include "game/combat/rifle_level.h"
#include "game/combat/time_manager.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper {

namespace {

constexpr float kCameraFollowDelay = 0.3f;  // real seconds
constexpr float kFollowSpeedPosition = 10;
constexpr float kFollowSpeedRotation = 2;
constexpr float kSnapBackSpeed = 1000;
/// Closer than this the bullet keeps its heading (a look rotation would be undefined).
constexpr float kMinLookDistance = 1e-4f;

engine::Clock& GameClock() {
    return engine::World::Current().GetClock();
}

/// The rifle's base camera point of the scene's sniper level, or null.
engine::Transform* RifleBaseCameraPoint() {
    RifleLevel* level = engine::World::Current().GetScene().FindFirst<RifleLevel>();
    Rifle* rifle = level ? level->CurrentRifle() : nullptr;
    return rifle ? rifle->BaseCameraPoint() : nullptr;
}

}  // namespace

void Bullet::BulletData::Reflect(engine::Fields& f) {
    f("Target", Target);
    f("Speed", Speed);
    f("DestroyDelayAfterHit", DestroyDelayAfterHit);
    f("Damage", Damage);
    f("Time", Time);
    f("useFixedTime", useFixedTime);
}

engine::Transform* Bullet::PointCamera() const {
    return _cameraAnimator ? &_cameraAnimator->GetTransform() : nullptr;
}

void Bullet::Init(BulletData bulletData) {
    _gameplayUI = engine::World::Current().GetScene().FindFirst<GameplayUI>();
    // Asked for before the time scale is read below, because the camera delay and a fixed flight
    // time are derived from that scale.
    if (TimeManager* time = TimeManager::Instance()) time->SlowDown();
    _rigidbody = Get<engine::RigidBody>();
    _bulletData = bulletData;

    engine::Transform* target = _bulletData.Target.Get();
    engine::Transform* targetParent = target ? target->Parent() : nullptr;
    Debug::D("{0}", targetParent ? targetParent->Owner().Name() : std::string("Null"));
    // A marker without a parent means the aim ray hit nothing: the bullet can only time out.
    if (!targetParent) StartRoutine(LifeTime());

    _flying = true;

    const float timeScale = GameClock().timeScale;
    const float distance = target ? engine::Distance(GetTransform().Position(), target->Position()) : 0.0f;
    float flightTime = 0;
    // The fixed time is in real seconds, the speed in units per game second. With Time 2, a time
    // scale of 0.1 and 100 units to go, the flight takes 0.2 game seconds and the speed becomes
    // 500. Only this bullet's copy of the data changes.
    if (_bulletData.useFixedTime) {
        flightTime = _bulletData.Time * timeScale;
        _bulletData.Speed = flightTime > 0 ? distance / flightTime : 0.0f;
    } else {
        flightTime = _bulletData.Speed > 0 ? distance / _bulletData.Speed : 0.0f;
    }
    // The playback rate is the inverse of the flight time, so one second of animation spans the
    // whole flight: 0.2 game seconds give a rate of 5.
    if (_cameraAnimator && flightTime > 0) _cameraAnimator->speed = 1.0f / flightTime;

    // The bullet may be gone when the delay ends, so the action holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<Bullet> self(this);
    CoroutineActions::ExecuteAction(timeScale * kCameraFollowDelay, [self] {
        if (Bullet* bullet = self.Get()) bullet->FollowBulletWithCamera();
    });
}

void Bullet::FollowBulletWithCamera() {
    // A shot resolved within the delay has already sent the camera back to the rifle.
    if (!_flying) return;
    BaseCamera* rig = BaseCamera::Instance();
    if (!rig) return;
    rig->speedPosition = kFollowSpeedPosition;
    rig->speedRotation = kFollowSpeedRotation;
    // The bullet moves in physics steps, so the rig is made to step with it.
    rig->updateType = UpdateType::PhysicsStep;
    rig->target = PointCamera();
}

void Bullet::OnPhysicsStep() {
    if (!_flying) return;
    engine::Transform& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    // The marker's position is read again each step, so the bullet bends after it if it moves;
    // without a marker it keeps its heading.
    if (engine::Transform* target = _bulletData.Target.Get()) {
        const engine::Vec3 toTarget = target->Position() - position;
        if (engine::Magnitude(toTarget) > kMinLookDistance)
            transform.SetRotation(engine::LookRotation(toTarget));
    }
    const engine::Vec3 forward = transform.Forward();
    const float stepLength = _bulletData.Speed * GameClock().frameTime;
    // A fast bullet would cross a thin collider within one step: stop at its surface instead.
    engine::Vec3 next = position + forward * stepLength;
    if (auto hit = engine::Physics::CastRay(engine::Ray::Make(position, forward), stepLength))
        next = hit->point;
    if (_rigidbody) {
        _rigidbody->MoveTo(next);
    } else {
        transform.SetPosition(next);
    }
}

void Bullet::OnTriggerEntered(engine::Collider& other) {
    // Trigger volumes (an actor's death-trigger sensor, an aircraft's death zone) are not
    // targets: the aim and step rays pass through them too.
    if (_resolved || other.IsTrigger()) return;
    _resolved = true;
    _flying = false;
    // Ends a running LifeTime, which would otherwise report a miss for a shot already resolved.
    StopAllRoutines();
    if (engine::RigidBody* body = _rigidbody.Get()) {
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetKinematic(true);
    }
    Owner().SetParent(&other.Owner(), true);
    if (_model) _model->SetActive(false);
    if (_hitVFX) _hitVFX->Play();

    if (BaseCamera* rig = BaseCamera::Instance()) {
        // When there is a rifle point, the rig takes its pose at once; the high speeds set next
        // keep it tight on that point.
        rig->SetTarget(RifleBaseCameraPoint(), true);
        rig->speedPosition = kSnapBackSpeed;
        rig->speedRotation = kSnapBackSpeed;
    }

    Actor::WeakPoint* weakPoint = other.Owner().Get<Actor::WeakPoint>();
    if (!weakPoint) {
        Miss();
        return;
    }
    engine::Ref<Bullet> self(this);
    // Counted in real time because the game stays slowed down until this removal leads to
    // OnDestroyed.
    CoroutineActions::ExecuteActionUnscaled(_bulletData.DestroyDelayAfterHit, [self] {
        if (Bullet* bullet = self.Get()) engine::Destroy(bullet->Owner());
    });
    // The state is read before GetHit, so the text describes the weak point as the bullet found
    // it. A destroyed or unbreakable one still gets the call, with damage 0.
    if (!weakPoint->IsWeakPointDestroyed() && !weakPoint->IsUnbreakable()) {
        ShowTextHit("Hit!", true);
        weakPoint->GetHit(_bulletData.Damage);
    } else {
        ShowTextHit(weakPoint->IsWeakPointDestroyed() ? "Miss!" : "Not punched!", false);
        weakPoint->GetHit(0);
    }
}

engine::Routine Bullet::LifeTime() {
    co_await engine::WaitRealSeconds{_bulletData.useFixedTime ? _bulletData.Time : _lifeTime};
    Miss();
}

void Bullet::Miss() {
    _resolved = true;
    _flying = false;
    ShowTextHit("Miss!", false);
    engine::Destroy(Owner());
    DestroyedWithoutHit.Raise(*this);
}

void Bullet::ShowTextHit(const char* text, bool isGood) {
    if (GameplayUI* ui = _gameplayUI.Get()) ui->ShowTextHit(text, isGood);
}

// Both endings pass through here: the removal right after a miss and the delayed one after a
// weak-point hit.
void Bullet::OnDestroyed() {
    if (TimeManager* time = TimeManager::Instance()) time->ResumeNormal();
}

void Bullet::Reflect(engine::Fields& f) {
    f("_lifeTime", _lifeTime);
    f("_hitVFX", _hitVFX);
    f("_model", _model);
    f("_cameraAnimator", _cameraAnimator);
    f("_cameraContainer", _cameraContainer);
}

}  // namespace sniper
