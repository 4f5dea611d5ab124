#pragma once
// DamageUpgradeUI: the damage-upgrade button with its level and cost texts and an arrow that is
// shown while the upgrade is affordable. A click buys one upgrade through PlayerDataController.

#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace sniper::Leveling {

class DamageUpgradeUI : public engine::Behaviour {
public:
    static constexpr std::string_view LevelPrefix = "LVL ";

    engine::Ref<engine::Button> _buy;
    /// Shown while the upgrade is affordable.
    engine::Ref<engine::Image> _arrow;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _cost;

    /// Makes the button clickable and shows the arrow.
    void ActivateButton();
    /// Makes the button not clickable and hides the arrow.
    void DeactivateButton();
    /// "LVL " followed by the level.
    void SetLevel(int32_t level);
    void SetCost(int32_t cost);

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnBuyButtonClicked();
};

}  // namespace sniper::Leveling
