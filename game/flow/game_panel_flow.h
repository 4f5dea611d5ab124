#pragma once
// GamePanelFlow: the panels' way into the game flow — their buttons go to the game manager and
// their level counter is the main data's, both looked up at the time of each call.

#include "game/ui/panel_flow.h"

namespace sniper {

class GamePanelFlow : public PanelFlow {
public:
    void OnClick_TapToStart() override;
    void OnClick_LevelTakeReward(bool isX2) override;
    void OnClick_Restart() override;
    LevelCounter* Levels() override;
};

}  // namespace sniper
