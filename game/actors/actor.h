#pragma once
// Actor: everything in a sniper level that has health and can be shot. It takes damage only
// through its weak points, walks its waypoint path through its movement and raises three events
// (damaged, died, killed the player). Each kind of enemy derives from it and overrides the
// virtual operations.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace engine {
class Template;
}

namespace sniper::Actor {

class ActorMovement;
class WayPoint;
class WeakPoint;

class Actor : public engine::Behaviour {
public:
    // ---- designer-set ----
    engine::Ref<ActorMovement> _movement;
    /// Used by the enemy kinds for jumps and death physics.
    engine::Ref<engine::RigidBody> _rigidbody;
    /// Used by the enemy kinds for their animation parameters.
    engine::Ref<engine::Animator> _animator;
    /// The actor's centre; the off-screen arrow points at it (optional).
    engine::Ref<engine::Transform> _centrePivot;
    /// Health at activation.
    int32_t _maxHealth = 1;
    /// The only places where the actor takes damage.
    std::vector<engine::Ref<WeakPoint>> _weakPoints;
    /// Explosion force the enemy kinds apply at death.
    float _forceExplosion = 10000;
    /// Torque the enemy kinds apply at death.
    float _forceTorque = 10;
    /// Movement trail, playing while the actor walks (optional).
    engine::Ref<engine::ParticleSystem> _trackVFX;

    /// After every damage report, also of 0.
    engine::Event<int> DamageReceived;
    /// Once, when the actor dies.
    engine::Event<Actor&> Died;
    /// When an enemy kind has finished its attack on the player.
    engine::Event<> PlayerKilled;
    /// When an attack begins that the player should see coming (a building about to be hit, the
    /// player about to be reached), with the warning a player reads.
    engine::Event<const std::string&> ThreatStarted;

    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    engine::Transform* CentrePivot() const { return _centrePivot.Get(); }
    /// True from the death on (until the next activation resets the health).
    bool IsDead() const { return _isDead; }

    /// Begins the path: on to the next waypoint if there is one, then the trail effect.
    virtual void StartMoving();
    /// Every weak point takes hits without damage / normally again.
    void Unbreakable();
    void Breakable();
    /// Shows / hides the aiming indicator of every weak point.
    void ShowArrowHelp();
    void HideArrowHelp();

    void Reflect(engine::Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTriggerEntered(engine::Collider& other) override;

protected:
    virtual void OnWeakPointDamageReceived(int damage);
    /// The actor entered a volume marked by a DeathTrigger.
    virtual void OnDeathTriggerEntered() {}
    virtual void OnWayPointReached(WayPoint& wayPoint);
    /// Halts a walk or turn in progress and the trail effect.
    virtual void StopMovement();
    /// Stops the actor's routines and its movement, hides its indicators and raises Died.
    virtual void Die();

    void KillPlayer() { PlayerKilled.Raise(); }
    void InvokeDiedEvent() { Died.Raise(*this); }
    /// Plays the trail and walks on to the next waypoint (without checking that there is one).
    void MoveToNextWayPoint();
    /// Works through a waypoint's actions in order, each waiting for the one before: Look and
    /// Aim turn the body and the tower through the movement, Shoot runs `attack` on the action's
    /// target. Ends early when the waypoint goes.
    /// World position of `point`, or the actor's own when it has none (a muzzle left unset).
    engine::Vec3 PositionOr(const engine::Ref<engine::Transform>& point) const;
    /// A copy of `effect` at `position`, unturned, under the current level, so that effects still
    /// playing go with it at a restart; nothing without an effect.
    static void ShowEffectUnderLevel(const engine::AssetRef<engine::Template>& effect, engine::Vec3 position);
    engine::Routine RunWayPointActions(engine::Ref<WayPoint> wayPoint,
                                       std::function<engine::Routine(engine::Ref<engine::Transform>)> attack);

    /// Animation parameters; nothing happens without an animator.
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void PlayTrack();
    void StopTrack();

private:
    void ReceiveDamage(int damage);
    void DisableAllIndicators();

    int32_t _health = 0;
    bool _isDead = false;
};

}  // namespace sniper::Actor
