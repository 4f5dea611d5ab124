#pragma once
// UIManager: the one entry point through which the game opens and closes its panels. At set-up
// it binds the panels, wires their buttons to the game manager and shows the player's money on
// the status panel; it offers one operation per screen change.

#include <string_view>

#include "engine/core/scene_object.h"
#include "game/foundation/debug_log.h"
#include "game/ui/generated_ui.h"

namespace sniper {

class UIManager : public GeneratedUI {
public:
    static constexpr std::string_view kDebugName = "UIManager";
    using Debug = DebugLog<UIManager>;

    /// The instance; the first access finds it and sets it up. Null when the scene has none.
    static UIManager* Instance();

    void ShowTapToStartPanel();
    void HideTapToStartPanel(bool isInstant);
    /// Opens the reward panel for the level just finished and advances the level counter; the
    /// plain take button appears after `showNoThanksDelay` seconds of game time.
    void ShowLevelRewardPanel(float showNoThanksDelay);
    void HideLevelRewardPanel(bool isInstant);
    /// Opens the lose panel and closes the upgrades panel.
    void ShowGameOverPanel();
    void HideGameOverPanel();
    void ShowUpgradePanel();
    void HideUpgradePanel(bool isInstant);
    /// Opens or closes the status panel (always instantly) and switches its four areas.
    void SetPlayerStatsPanel(bool isEnabled, bool isShowSettings, bool isShowMoney, bool isShowHealth,
                             bool isShowProgress);
    /// Fills the status panel's progress bar toward full; a new call replaces a running fill.
    void UpdateProgress();
    /// Plays "Blink" on the animator of the status panel's damage image.
    void BlinkDamage();
    /// Sets the toggle on `toggle` (if it has one) to `_value`.
    static void FlipToggle(engine::SceneObject* toggle, bool _value);

    void ShowTutorial();
    void HideTutorial();
    void UpdateCurrentLevel(int _level);
    void ActivateVibrationSprite(bool _value);
    void ShowOfflineBonusPanel();
    void HideOfflineBonusPanel();

    void OnCreate() override;

private:
    static UIManager* Init();
    void SetUp();
};

}  // namespace sniper
