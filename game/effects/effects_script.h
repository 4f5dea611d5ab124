#pragma once
// EffectsScript: the plus-money text on the UI canvas; it rises steadily and goes after its time.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sniper {

class EffectsScript : public engine::Behaviour {
public:
    /// Seconds of game time before the text goes.
    float existTime = 0;
    /// Units per second along world up.
    float moveSpeed = 0;
    engine::Ref<engine::Text> moneyText;

    void SetUp(double money, float existTimeSeconds, float moveSpeedPerSecond);

    void OnFrame() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
