#include "game/actors/actor_manager.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "game/actors/actor.h"
#include "game/actors/arrow_pointer.h"

namespace sniper::Actor {

Actor* ActorManager::GetFirstEnemy() const {
    return _enemies.empty() ? nullptr : _enemies.front().Get();
}

void ActorManager::OnCreate() {
    RegisterArrows();
    for (const auto& ref : _enemies) {
        Actor* enemy = ref.Get();
        if (!enemy) continue;
        enemy->Died.Add(*this, [this](Actor& dead) { OnEnemyDied(dead); });
        enemy->PlayerKilled.Add(*this, [this] { PlayerKilled.Raise(); });
        enemy->DamageReceived.Add(*this, [this](int) { EnemyReceivedDamage.Raise(); });
    }
    // Without this a shot into a bystander would end nowhere: the bullet stops in the weak point
    // (not a miss) and no enemy reports damage, so the level would never offer the scope again.
    for (const auto& ref : _nonKillableActors) {
        if (Actor* actor = ref.Get())
            actor->DamageReceived.Add(*this, [this](int) { NonKillableActorHit.Raise(); });
    }
}

void ActorManager::RegisterArrows() {
    ArrowPointer* arrows = ArrowPointer::Instance();
    if (!arrows) return;
    arrows->Clear();
    std::vector<engine::Transform*> pivots;
    pivots.reserve(_enemies.size());
    for (const auto& ref : _enemies) {
        Actor* enemy = ref.Get();
        if (enemy && enemy->CentrePivot()) pivots.push_back(enemy->CentrePivot());
    }
    arrows->Add(pivots);
}

void ActorManager::StartMoving() {
    // A copy: starting an actor may run its first waypoint at once, and that may change the lists.
    std::vector<engine::Ref<Actor>> actors = _enemies;
    actors.insert(actors.end(), _nonKillableActors.begin(), _nonKillableActors.end());
    for (const auto& ref : actors) {
        if (Actor* actor = ref.Get()) actor->StartMoving();
    }
}

void ActorManager::OnEnemyDied(Actor& enemy) {
    auto it = std::find_if(_enemies.begin(), _enemies.end(),
                           [&](const engine::Ref<Actor>& e) { return e == &enemy; });
    // A death of an actor that is not listed, such as a repeated report, ends here and cannot
    // raise AllEnemiesKilled again.
    if (it == _enemies.end()) return;
    _enemies.erase(it);
    if (_enemies.empty()) AllEnemiesKilled.Raise();
}

void ActorManager::Reflect(engine::Fields& f) {
    f("_enemies", _enemies);
    f("_nonKillableActors", _nonKillableActors);
}

}  // namespace sniper::Actor
