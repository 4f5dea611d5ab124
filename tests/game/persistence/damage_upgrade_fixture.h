#pragma once
// The damage-upgrade button as the scene wires it: built inactive, as a loaded panel is wired
// before its creation step runs.

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/persistence/damage_upgrade_ui.h"

namespace sniper::testing {

inline Leveling::DamageUpgradeUI& MakeDamageUpgradeButton(engine::Scene& scene) {
    auto& panel = scene.CreateObject("DamageUpgrade");
    panel.SetActive(false);
    auto& ui = panel.Add<Leveling::DamageUpgradeUI>();
    ui._buy = &scene.CreateObject("Buy", &panel).Add<engine::Button>();
    ui._arrow = &scene.CreateObject("Arrow", &panel).Add<engine::Image>();
    ui._level = &scene.CreateObject("Level", &panel).Add<engine::Text>();
    ui._cost = &scene.CreateObject("Cost", &panel).Add<engine::Text>();
    panel.SetActive(true);
    return ui;
}

}  // namespace sniper::testing
