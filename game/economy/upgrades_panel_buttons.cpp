#include "game/economy/upgrades_panel_buttons.h"

#include "engine/core/fields.h"
#include "game/economy/upgrade_system.h"

namespace sniper {

void UpgradesPanelButtons::OnCreate() {
    // The upgrade system is looked up at each tap: it may be created after this object.
    if (engine::Button* button = openButton.Get()) {
        button->onClick.Add(*this, [] {
            if (UpgradeSystem* upgrades = UpgradeSystem::Instance()) upgrades->ShowPanel();
        });
    }
    if (engine::Button* button = closeButton.Get()) {
        button->onClick.Add(*this, [] {
            if (UpgradeSystem* upgrades = UpgradeSystem::Instance()) upgrades->HidePanel();
        });
    }
}

void UpgradesPanelButtons::Reflect(engine::Fields& f) {
    f("openButton", openButton);
    f("closeButton", closeButton);
}

}  // namespace sniper
