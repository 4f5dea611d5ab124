/*
 * Drives the game's panels through one recorded instance. Instance() and OnCreate() both lead to
 * Init(), which runs SetUp() to bind the generated references, wire the buttons and install the
 * money text writer. Button presses go out through PanelFlow, looked up at the moment of the
 * click, and screen changes come in as show and hide calls that switch panels. Work that runs
 * later, such as the delayed take button and the progress fill, looks the instance up again
 * instead of holding a pointer to it.
 */
#include "game/ui/ui_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/toggle.h"
#include "game/foundation/coroutine_actions.h"
#include "game/persistence/player_data_controller.h"
#include "game/ui/generic_ui.h"
#include "game/ui/panel_flow.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<UIManager>;

/// Routine id of the status panel's progress fill.
constexpr int32_t kProgressFillRoutine = 0;
// Distance from the target at which the fill counts as finished; easing by a fraction of the rest
// comes ever closer without landing exactly on it.
constexpr float kProgressFillDone = 0.01f;

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->Owner().SetActive(active);
}

void SetObjectActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The recorded instance is the quick path; Init() is needed only before one has been recorded.
UIManager* UIManager::Instance() {
    if (UIManager* instance = Single::Recorded()) return instance;
    return Init();
}

UIManager* UIManager::Init() {
    return Single::Get([](UIManager& ui) { ui.SetUp(); });
}

void UIManager::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

// Wires the panels once for the instance. The handlers are added without clearing earlier ones, so
// a second run would make each click act twice.
void UIManager::SetUp() {
    Debug::D("UIManager.DebugEnabled");
    // The buttons below must be bound before they are wired.
    LinkAll();
    if (engine::Button* button = tapToStartPanel.tapToPlayButton.Get()) {
        button->onClick.Add(*this, [] { PanelFlow::Current().OnClick_TapToStart(); });
    }
    // The plain take button starts hidden; ShowLevelRewardPanel() reveals it after its delay.
    SetObjectActive(levelRewardPanel.levelRewardButton.Get(), false);
    if (engine::Button* button = levelRewardPanel.levelRewardButton.Get()) {
        button->onClick.Add(*this, [] { PanelFlow::Current().OnClick_LevelTakeReward(false); });
    }
    if (engine::Button* button = levelRewardPanel.levelRewardX3Button.Get()) {
        // True asks the flow for the multiplied reward, while the plain button above passes false.
        button->onClick.Add(*this, [] { PanelFlow::Current().OnClick_LevelTakeReward(true); });
    }
    if (engine::Button* button = levelLosePanel.levelLoseRestartButton.Get()) {
        button->onClick.Add(*this, [] { PanelFlow::Current().OnClick_Restart(); });
    }
    // The writer captures no UIManager, so it can be called when none is recorded and then does
    // nothing.
    Leveling::PlayerDataController::SetMoneyTextWriter([](const std::string& text) {
        UIManager* ui = Single::Recorded();
        if (ui) GenericUI::ChangeText(ui->playerStatusPanel.moneyText.Get(), text);
    });
    Initialize();
}

void UIManager::ShowTapToStartPanel() {
    Debug::D("ShowTapToStartPanel");
    tapToStartPanel.SetPanelActive(true, false);
}

void UIManager::HideTapToStartPanel(bool isInstant) {
    Debug::D("HideTapToStartPanel");
    tapToStartPanel.SetPanelActive(false, isInstant);
}

// The title and the money must be read before the counter advances. With the counter at 4 the
// panel shows "LEVEL 5" and that level's reward, and the counter then moves to 5. Each call
// advances it, so call this once per finished level. Without a counter the title keeps its old
// text and the money shows the value for 0.
void UIManager::ShowLevelRewardPanel(float showNoThanksDelay) {
    Debug::D("ShowLevelRewardPanel");
    levelRewardPanel.SetPanelActive(true, false);
    LevelCounter* data = PanelFlow::Current().Levels();
    if (data)
        GenericUI::ChangeText(levelRewardPanel.levelRewardTitleText.Get(),
                              fmt::format("LEVEL {0}", data->LevelNumber()));
    GenericUI::ChangeText(levelRewardPanel.levelRewardMoneyText.Get(),
                          GenericUI::ShortMoney(data ? data->GetLevelRewardValue() : 0));
    // Hidden again on every showing, because an earlier level may have left the button visible.
    SetObjectActive(levelRewardPanel.levelRewardButton.Get(), false);
    upgradesPanel.SetPanelActive(false, true);
    // From here on the counter names the next level.
    if (data) data->IncreaceLevel();
    CoroutineActions::ExecuteAction(showNoThanksDelay, [] {
        UIManager* ui = Single::Recorded();
        if (!ui) return;
        engine::SceneObject* root = ui->levelRewardPanel.current.Get();
        // The panel may have been closed during the delay, in which case the button stays hidden.
        if (root && root->IsActiveInScene())
            SetObjectActive(ui->levelRewardPanel.levelRewardButton.Get(), true);
    });
}

void UIManager::HideLevelRewardPanel(bool isInstant) {
    Debug::D("HideLevelRewardPanel");
    levelRewardPanel.SetPanelActive(false, isInstant);
}

void UIManager::ShowGameOverPanel() {
    Debug::D("ShowGameOverPanel");
    levelLosePanel.SetPanelActive(true, false);
    upgradesPanel.SetPanelActive(false, false);
}

void UIManager::HideGameOverPanel() {
    Debug::D("HideGameOverPanel");
    levelLosePanel.SetPanelActive(false, false);
}

void UIManager::ShowUpgradePanel() {
    Debug::D("ShowUpgradePanel");
    upgradesPanel.SetPanelActive(true, false);
}

void UIManager::HideUpgradePanel(bool isInstant) {
    Debug::D("HideUpgradePanel");
    upgradesPanel.SetPanelActive(false, isInstant);
}

void UIManager::SetPlayerStatsPanel(bool isEnabled, bool isShowSettings, bool isShowMoney, bool isShowHealth,
                                    bool isShowProgress) {
    Debug::D("SetPlayerStatsPanel {0},{1},{2},{3},{4}", isEnabled, isShowSettings, isShowMoney, isShowHealth,
             isShowProgress);
    playerStatusPanel.SetPanelActive(isEnabled, true);
    SetObjectActive(playerStatusPanel.settingsArea.Get(), isShowSettings);
    SetObjectActive(playerStatusPanel.moneyArea.Get(), isShowMoney);
    SetObjectActive(playerStatusPanel.healthArea.Get(), isShowHealth);
    SetObjectActive(playerStatusPanel.progressArea.Get(), isShowProgress);
    // Showing the progress area also starts the fill.
    if (isShowProgress) UpdateProgress();
}

// Eases the bar from its present amount toward 1 without resetting it to empty first. The fixed
// routine id is what lets a new call take the place of a running one.
void UIManager::UpdateProgress() {
    struct Fill {
        bool isFilling = true;
        float targetProgress = 1;
    };
    // Both callbacks share this state and run after the function has returned, so it lives on the
    // heap and is held by each of them.
    auto fill = std::make_shared<Fill>();
    CoroutineActions::DoActionUntilConditionIsTrue(
        kProgressFillRoutine, [fill] { return fill->isFilling; },
        [fill] {
            UIManager* ui = Single::Recorded();
            engine::Image* bar = ui ? ui->playerStatusPanel.progressFill.Get() : nullptr;
            // A missing manager or bar ends the routine instead of leaving it running with nothing
            // to fill.
            if (!bar) {
                fill->isFilling = false;
                return;
            }
            const float step = engine::World::Current().GetClock().frameTime;
            // Each frame covers a share of the remaining distance equal to the frame time: at 0.02
            // s a bar at 0.5 moves to 0.51. An empty bar needs about 228 such frames, roughly 4.6
            // s, and stops just short of 1.
            bar->SetFillAmount(engine::Lerp(bar->FillAmount(), fill->targetProgress, step));
            if (std::abs(fill->targetProgress - bar->FillAmount()) < kProgressFillDone)
                fill->isFilling = false;
        });
}

void UIManager::BlinkDamage() {
    Debug::D("BlinkDamage");
    engine::Image* image = playerStatusPanel.playerDamageImage.Get();
    if (!image) return;
    if (auto* animator = image->Get<engine::Animator>()) animator->Play("Blink", 0);
}

// Does nothing when the object is null or carries no Toggle.
void UIManager::FlipToggle(engine::SceneObject* toggle, bool _value) {
    if (!toggle) return;
    if (auto* component = toggle->Get<engine::Toggle>()) component->SetIsOn(_value);
}

void UIManager::ShowTutorial() {
    Debug::D("Show Tutorial Panel");
}

void UIManager::HideTutorial() {
    Debug::D("Hide Tutorial Panel");
}

void UIManager::UpdateCurrentLevel(int _level) {
    (void)_level;
    Debug::D("UpdateCurrentLevel");
}

void UIManager::ActivateVibrationSprite(bool _value) {
    Debug::D("ActivateVibrationSprite {0}", _value);
}

void UIManager::ShowOfflineBonusPanel() {
    Debug::D("ShowOfflineBonusPanel");
}

void UIManager::HideOfflineBonusPanel() {
    Debug::D("HideOfflineBonusPanel");
}

}  // namespace sniper
