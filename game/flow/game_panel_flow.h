#pragma once
// GamePanelFlow: the panels' way into the game flow — their buttons go to the game manager and
// their level counter and vibration setting are the main data's, all looked up at the time of
// each call.

#include "game/ui/panel_flow.h"

namespace sniper {

class GamePanelFlow : public PanelFlow {
public:
    void OnClick_TapToStart() override;
    void OnClick_LevelTakeReward(bool isX2) override;
    void OnClick_Restart() override;
    LevelCounter* Levels() override;
    bool IsVibration() override;
    void SetVibration(bool isOn) override;
};

}  // namespace sniper
