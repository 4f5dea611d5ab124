#pragma once
// EarningItem: the money-earned number that floats up over a place on the screen; it shows its
// amount, plays its "Show" animation and goes after a second.

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sniper {

class EarningItem : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 1.0f;

    engine::Ref<engine::Text> earnText;
    engine::Ref<engine::Animator> animator;

    void SetAndShow(double moneyEarn);

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
