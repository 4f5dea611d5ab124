/*
 * Turns button clicks and gameplay events into game states, panel switches and level builds. A
 * round goes from the tap-to-start panel through StartGame to PlayingAnimation, and
 * OnEvent_LevelAnimationEnd moves it on to PlayingGame. Completion and death each open their panel
 * after a delay, and taking the reward or restarting replaces the level. Partners such as
 * UIManager and LevelManager are looked up when needed and checked for null, so the flow goes on
 * without them.
 */
#include "game/flow/game_manager.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"
#include "engine/services/haptics.h"
#include "engine/services/publisher_sdk.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/effect_copies.h"
#include "game/effects/effects_manager.h"
#include "game/effects/level_complete_explosion.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_data.h"
#include "game/foundation/coroutine_actions.h"
#include "game/motion/camera_mover.h"
#include "game/persistence/cache_util.h"
#include "game/ui/ui_manager.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<GameManager>;
using GameState = MainData::GameState;

constexpr int kTargetFrameRate = 60;
constexpr double kRestartClickInterval = 1.0;  // seconds of game time
constexpr float kLoseDelay = 2.0f;
constexpr float kRewardPanelDelay = 1.0f;
constexpr float kNoThanksDelay = 3.0f;
// Initialize reads and OnClick_ChangeVibrationState writes under this key; changing it would lose
// the choice players have saved.
constexpr std::string_view kVibrationKey = "isVibration";
/// The plus-money text by the money counter: seconds it stays, and its rise in counter heights a
/// second.
constexpr float kPlusMoneySeconds = 1.2f;
constexpr float kPlusMoneyRise = 0.4f;

void Haptic() {
    engine::Haptics::Get().MediumImpact();
}

void SetState(GameState state) {
    if (MainData* data = MainData::Instance()) data->gameState = state;
}

// Asked before each build so that a level still registered is not doubled. After
// DestroyCurrentLevel the new level is therefore built only if Level::Instance() is already null.
bool NoCurrentLevel() {
    return Level::Instance() == nullptr;
}

void CreateCurrentLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->CreateCurrentLevel();
}

void DestroyCurrentLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->DestroyCurrentLevel();
    // Effects of the finished level (numbers, coins, splashes) go with it.
    EffectCopies::DestroyAll();
}

void StatusPanel(bool isEnabled, bool isShowSettings, bool isShowMoney, bool isShowHealth,
                 bool isShowProgress) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetPlayerStatsPanel(isEnabled, isShowSettings, isShowMoney, isShowHealth, isShowProgress);
    }
}

void EnableMenuCamera() {
    if (CameraMover* camera = CameraMover::Instance()) camera->Enable();
}

/// The coin burst to the camera and the plus-money text just under the money counter.
void ShowRewardPaid(double paid) {
    EffectsManager* effects = EffectsManager::Instance();
    if (!effects) return;
    effects->SpawnMoneyEffect3D(paid);
    UIManager* ui = UIManager::Instance();
    // Each missing link in this chain ends in a null rect, which drops only the text; the coin
    // burst has already started.
    const engine::Text* counter = ui ? ui->playerStatusPanel.moneyText.Get() : nullptr;
    const engine::UiRect* rect = counter ? counter->Owner().Get<engine::UiRect>() : nullptr;
    if (!rect) return;
    const engine::Rect screen = rect->ScreenRect();
    // The text starts half a counter height below screen.y and rises 0.4 × 1.2 = 0.48 heights in
    // its life, so it ends just short of that edge. With y 900 and height 40 it goes from 880 to
    // 899.2.
    const engine::Vec3 below{screen.Center().x, screen.y - screen.height * 0.5f, 0};
    effects->SpawnOldMoneyEffect(below, paid, kPlusMoneySeconds, screen.height * kPlusMoneyRise);
}

}  // namespace

GameManager* GameManager::Instance() {
    // A recorded instance is returned directly, so the search, the setup and the frame-rate
    // setting in Init are left for when none is recorded.
    if (GameManager* instance = Single::Recorded()) return instance;
    return Init();
}

bool GameManager::IsInitialized() {
    return Single::Record().isInitialized;
}

// The factors belong to the current World, not to the manager, so they can be read without an
// instance.
GameManager::SizeFactors& GameManager::Sizes() {
    return engine::World::Current().Statics<SizeFactors>();
}

GameManager* GameManager::Init() {
    GameManager* instance = Single::Get([](GameManager& game) { game.Initialize(); });
    // Set even when the scene has no manager and the result is null.
    engine::World::Current().GetClock().targetFrameRate = kTargetFrameRate;
    return instance;
}

void GameManager::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

void GameManager::Initialize() {
    Debug::D();
    // With nothing saved yet, vibration starts switched on.
    if (MainData* data = MainData::Instance()) data->isVibration = CacheUtil::Get(kVibrationKey, true);
    isBigChange.Value = [this] { return isBig; };
    // Switching isBig on publishes the two designer sizes through Sizes(); switching it off puts
    // both factors back to 1. The sizes are read when this callback runs, not when they are
    // edited.
    isBigChange.onChangeEvent = [this](bool value) {
        SizeFactors& sizes = Sizes();
        sizes.GuySize = value ? guySize : 1.0f;
        sizes.RollerSize = value ? rollerSize : 1.0f;
    };
    isWithoutUIChange.Value = [this] { return isWithoutUI; };
    isWithoutUIChange.onChangeEvent = [](bool value) {
        UIManager* ui = UIManager::Instance();
        if (!ui || ui->Owner().ChildCount() == 0) return;
        const float scale = value ? 0.0f : 1.0f;
        ui->Owner().Child(0).GetTransform().SetLocalScale({scale, scale, scale});
    };
    SetEnabled(true);
    engine::PublisherSdk::Get().Initialize();
}

void GameManager::OnFirstFrame() {
    ShowTapToStart();
}

void GameManager::ShowTapToStart() {
    Debug::D("InitializeGame");
    if (UIManager* ui = UIManager::Instance()) ui->ShowTapToStartPanel();
    StatusPanel(false, false, true, false, false);
    // A level that already exists is kept; otherwise the current one is built while the start
    // panel is showing.
    if (NoCurrentLevel()) CreateCurrentLevel();
}

void GameManager::OnFrame() {
    isBigChange.Poll();
}

void GameManager::OnClick_TapToStart() {
    Debug::D("OnClick_TapToStart");
    Haptic();
    if (UIManager* ui = UIManager::Instance()) ui->HideTapToStartPanel(true);
    StartGame();
}

void GameManager::StartGame() {
    Debug::D("StartGame");
    SetState(GameState::PlayingAnimation);
    if (NoCurrentLevel()) CreateCurrentLevel();
    StatusPanel(true, true, true, true, false);
    // Raised last, so handlers find the state set, the level build done and the status panel
    // updated.
    if (GameStarted.HasHandlers()) GameStarted.Raise();
}

void GameManager::OnClick_LevelTakeReward(bool isX2) {
    Debug::D("OnClick_LevelTakeRewardX2");
    MainData* data = MainData::Instance();
    // The payment is measured as the change in balance: 500 before and 620 after gives 120. An
    // unchanged balance gives 0, which skips the money effects below while the level change still
    // goes ahead.
    const double moneyBefore = data ? data->money : 0;
    if (data) data->TryAddLevelReward(isX2);
    // Nothing is paid yet while a multiplied reward waits for its advertisement.
    const double paid = data ? data->money - moneyBefore : 0;
    Haptic();
    if (UIManager* ui = UIManager::Instance()) ui->HideLevelRewardPanel(true);
    OnEvent_StartNextLevel();
    DestroyCurrentLevel();
    // The counter was advanced when the reward panel opened, so this builds the next level.
    if (NoCurrentLevel()) CreateCurrentLevel();
    if (LevelCompleteExplosion* explosion = LevelCompleteExplosion::Instance()) explosion->PlayEffect();
    // After the level change, which takes every effect of the finished level with it.
    if (paid > 0) ShowRewardPaid(paid);
}

void GameManager::OnEvent_StartNextLevel() {
    Debug::D("OnEvent_StartNextLevel");
    StatusPanel(true, true, true, true, false);
    if (UIManager* ui = UIManager::Instance()) ui->ShowTapToStartPanel();
}

// Pays the reward and closes the panel only; unlike OnClick_LevelTakeReward it leaves the level as
// it is and shows no money effects.
void GameManager::OnClick_LevelComplete(bool isX3) {
    Debug::D("OnClick_LevelComplete {0}", isX3);
    Haptic();
    if (MainData* data = MainData::Instance()) data->TryAddLevelReward(isX3);
    if (UIManager* ui = UIManager::Instance()) ui->HideLevelRewardPanel(true);
}

void GameManager::OnEvent_PlayerDied() {
    Debug::D("OnEvent_PlayerDied");
    // The action captures nothing and looks the manager up when the delay ends, so it holds no
    // pointer that could go stale meanwhile.
    CoroutineActions::ExecuteAction(kLoseDelay, [] {
        if (GameManager* game = GameManager::Instance()) game->OnEvent_GameLose();
    });
}

void GameManager::OnEvent_GameLose() {
    Debug::D("OnEvent_GameLose");
    SetState(GameState::LevelFail);
    EnableMenuCamera();
    // The lost level goes before the game-over panel opens; RestartCurrentLevel builds it again
    // later.
    DestroyCurrentLevel();
    if (UIManager* ui = UIManager::Instance()) ui->ShowGameOverPanel();
    StatusPanel(true, true, true, false, true);
}

void GameManager::OnClick_Restart() {
    Debug::D("OnClick_Restart");
    const double now = engine::World::Current().GetClock().gameTime;
    // Drops repeated clicks: one accepted at 10.0 moves the limit to 11.0, so a click at 10.6 is
    // ignored and one at exactly 11.0 passes.
    if (onClick_RestartDelay > now) return;
    onClick_RestartDelay = now + kRestartClickInterval;
    Haptic();
    if (UIManager* ui = UIManager::Instance()) ui->HideGameOverPanel();
    RestartCurrentLevel();
}

void GameManager::RestartCurrentLevel() {
    Debug::D("RestartCurrentLevel");
    SetState(GameState::PlayingAnimation);
    // Removes a level that is still running, so a restart also works without a loss before it.
    DestroyCurrentLevel();
    if (NoCurrentLevel()) CreateCurrentLevel();
    StatusPanel(true, true, true, true, false);
    if (UIManager* ui = UIManager::Instance()) ui->ShowTapToStartPanel();
}

void GameManager::OnEvent_LevelCompleted() {
    Debug::D("OnEvent_LevelCompleted");
    SetState(GameState::LevelComplete);
    StatusPanel(true, true, true, false, false);
    Debug::D("ExecuteAction wait 1 sec...");
    // The state and status panel change at once; only the menu camera and the reward panel wait.
    CoroutineActions::ExecuteAction(kRewardPanelDelay, [] {
        EnableMenuCamera();
        if (UIManager* ui = UIManager::Instance()) ui->ShowLevelRewardPanel(kNoThanksDelay);
    });
}

void GameManager::OnEvent_LevelAnimationEnd() {
    Debug::D("OnEvent_LevelAnimationEnd");
    SetState(GameState::PlayingGame);
}

void GameManager::OnEvent_AllStageEnemiesKilled() {
    Debug::D("OnEvent_AllStageEnemiesKilled");
    GoToNextStage();
}

void GameManager::GoToNextStage() {
    // The next stage opens with its animation; OnEvent_LevelAnimationEnd sets PlayingGame again.
    SetState(GameState::PlayingAnimation);
}

void GameManager::StartNextLevel() {
    Debug::D("StartNextLevel");
    SetState(GameState::PlayingAnimation);
    // With a level still present nothing is built, and only the state and the status panel change.
    if (NoCurrentLevel()) {
        MainData* data = MainData::Instance();
        LevelManager* levels = LevelManager::Instance();
        if (data && levels) levels->CreateLevel(data->currentLevel + 1, true);
    }
    StatusPanel(true, true, true, true, false);
}

void GameManager::OnClick_Respawn() {
    Debug::D("OnClick_Respawn");
    Haptic();
}

void GameManager::OnClick_ChangeVibrationState() {
    Debug::D("OnClick_ChangeVibrationState");
    Haptic();
    MainData* data = MainData::Instance();
    if (data) {
        // The flag, the saved value and the icon change together so that they agree; without
        // MainData none of them is touched.
        data->isVibration = !data->isVibration;
        CacheUtil::Set(kVibrationKey, data->isVibration);
        if (UIManager* ui = UIManager::Instance()) ui->ActivateVibrationSprite(data->isVibration);
    }
    Haptic();
}

void GameManager::OnEvent_LevelRewardRecieved() {
    Debug::D("OnEvent_LevelRewardRecieved + IncreaceLevel");
}

void GameManager::OnEvent_OpenOfflineBonusPanel() {
    Debug::D("OpenOfflinePanel");
    if (UIManager* ui = UIManager::Instance()) ui->ShowOfflineBonusPanel();
}

void GameManager::OnEvent_AddEarnings(engine::Vec3 workerPos) {
    Debug::D("OnEvent_AddEarnings");
    MainData* data = MainData::Instance();
    if (!data) return;
    // Grows by 30 per upgrade level: level 0 earns 30, level 4 earns 150.
    const double value = (data->earningUpgradeLevel + 1) * 30.0;
    if (EffectsManager* effects = EffectsManager::Instance()) effects->CreateEarningEffect(workerPos, value);
    // Outside the effects check, so the money is added even when no number can be shown.
    data->AddMoney(value);
}

void GameManager::OnEvent_UpgradeBuyed() {
    Debug::D("OnEvent_UpgradeBuyed");
    Haptic();
}

void GameManager::OnEvent_EnemyDied() {
    Debug::D("OnEvent_EnemyDied");
}

void GameManager::OnEvent_ObstacleDied() {
    Debug::D("OnEvent_ObstacleDied");
}

// Lists only the values set in content; the change watchers and the restart click limit are
// runtime state and stay out.
void GameManager::Reflect(engine::Fields& f) {
    f("isBig", isBig);
    f("guySize", guySize);
    f("rollerSize", rollerSize);
    f("isWithoutUI", isWithoutUI);
}

}  // namespace sniper
