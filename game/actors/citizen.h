#pragma once
// Citizen: a bystander in one of several looks, chosen at random. A while after the level starts
// its actors it starts running and shows a text bubble, then runs its path once or in a loop.
// Shot, it falls as a ragdoll when its look or the citizen itself carries one.

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/actors/actor.h"

namespace sniper::Actor {

class RagdollController;

class Citizen : public Actor {
public:
    static constexpr std::string_view RunTrigger = "Run";

    // ---- designer-set ----
    /// Alternative looks, each with its own animator; one is kept, the others are switched off.
    std::vector<engine::Ref<engine::Animator>> _models;
    /// Animated text bubble; disabled until shown (optional).
    engine::Ref<engine::Animator> _textAnimator;
    /// Run the path again after its end.
    bool _loopMovement = false;
    /// Game seconds from StartMoving to running.
    float _delayBeforeRun = 0;
    /// Game seconds from StartMoving to showing the text.
    float _delayBeforeText = 0;

    void StartMoving() override;
    /// Index in `_models` of the look in use; -1 without looks.
    int ModelIndex() const { return _modelIndex; }
    RagdollController* Ragdoll() const { return _ragdoll.Get(); }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

protected:
    void OnWayPointReached(WayPoint& wayPoint) override;
    void Die() override;

private:
    void ChooseModel();

    int _modelIndex = -1;
    engine::Ref<RagdollController> _ragdoll;
};

}  // namespace sniper::Actor
