#pragma once
// ActorManager: the enemies of one sniper level. It holds the enemies that must all die for the
// level to be won and the bystanders that only walk, starts them all, and relays enemy damage,
// the last enemy death and the killing of the player to the level controller.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace sniper::Actor {

class Actor;

class ActorManager : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// The actors that must all die; shrinks as they die.
    std::vector<engine::Ref<Actor>> _enemies;
    /// Started with the enemies; their deaths do not count toward the win.
    std::vector<engine::Ref<Actor>> _nonKillableActors;

    /// Any enemy reported damage (also 0).
    engine::Event<> EnemyReceivedDamage;
    /// The last listed enemy died.
    engine::Event<> AllEnemiesKilled;
    /// An enemy finished its attack on the player.
    engine::Event<> PlayerKilled;
    /// A bullet hit a weak point of a non-killable actor (a bystander): the shot still ends.
    engine::Event<> NonKillableActorHit;

    /// The live enemies, in list order.
    const std::vector<engine::Ref<Actor>>& Enemies() const { return _enemies; }
    /// The first enemy of the list; null when the list is empty.
    Actor* GetFirstEnemy() const;
    /// Starts every enemy, then every bystander, in list order.
    void StartMoving();

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void RegisterArrows();
    void OnEnemyDied(Actor& enemy);
};

}  // namespace sniper::Actor
