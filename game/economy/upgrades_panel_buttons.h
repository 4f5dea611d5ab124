#pragma once
// UpgradesPanelButtons: the scene's way to the upgrade shop. Its open button shows the upgrades
// panel through the upgrade system (which then keeps the prices and looks fresh) and its close
// button hides it again.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace sniper {

class UpgradesPanelButtons : public engine::Behaviour {
public:
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Button> closeButton;

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
