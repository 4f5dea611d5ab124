#include "game/flow/game_panel_flow.h"

#include "game/flow/game_manager.h"
#include "game/flow/main_data.h"

namespace sniper {

void GamePanelFlow::OnClick_TapToStart() {
    if (GameManager* game = GameManager::Instance()) game->OnClick_TapToStart();
}

void GamePanelFlow::OnClick_LevelTakeReward(bool isX2) {
    if (GameManager* game = GameManager::Instance()) game->OnClick_LevelTakeReward(isX2);
}

void GamePanelFlow::OnClick_Restart() {
    if (GameManager* game = GameManager::Instance()) game->OnClick_Restart();
}

LevelCounter* GamePanelFlow::Levels() {
    return MainData::Instance();
}

bool GamePanelFlow::IsVibration() {
    const MainData* data = MainData::Instance();
    return data && data->isVibration;
}

void GamePanelFlow::SetVibration(bool isOn) {
    // Through the game manager's switch, which stores the setting: a choice made in the popup
    // must survive a restart.
    if (IsVibration() == isOn) return;
    if (GameManager* game = GameManager::Instance()) {
        game->OnClick_ChangeVibrationState();
    } else if (MainData* data = MainData::Instance()) {
        data->isVibration = isOn;
    }
}

}  // namespace sniper
