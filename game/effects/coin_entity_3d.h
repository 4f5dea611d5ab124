#pragma once
// CoinEntity3D: a 3D coin that rises at its animation speed and goes after its time.

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace sniper {

class CoinEntity3D : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    /// Uniform scale `size`; animation and rise speed `speed`; plays "Show"; goes after
    /// `duration` seconds of game time.
    void Run(float size, float speed, float duration);
    /// Units per second along world up.
    float Speed() const { return speed_; }

    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    float speed_ = 0;
};

}  // namespace sniper
