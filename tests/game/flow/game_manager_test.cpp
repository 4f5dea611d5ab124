/*
 * Sends clicks and game events into the manager of the loaded start scene and reads the result
 * from the saved data, the live level, the panels, the log and the haptics count. Delayed effects
 * run on game time, so a test must advance the world past the delay before it looks. The polling
 * watcher is tested first, alone and without a scene.
 */
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/haptics.h"
#include "game/flow/level_manager.h"
#include "game/persistence/player_prefs.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

using GameState = MainData::GameState;

int MediumPulses() {
    // The count keeps growing, so callers take it before and after an action and compare the
    // difference.
    return engine::Haptics::Get().MediumCount();
}

TEST(OnChangeBoolTest, CallsBackOnlyOnChangesAwayFromTheCachedValue) {
    bool value = false;
    int reads = 0;
    std::vector<bool> calls;
    GameManager::OnChangeBool<bool> watcher;
    watcher.Value = [&] {
        ++reads;
        return value;
    };
    watcher.onChangeEvent = [&](bool v) { calls.push_back(v); };

    watcher.Poll();
    watcher.Poll();
    EXPECT_TRUE(calls.empty()) << "a switch that starts off never calls back";
    EXPECT_EQ(reads, 2);

    // The two quiet polls cost one read each, while the poll that sees the change costs two, which
    // takes the count from 2 to 4. A getter with side effects would run them twice.
    value = true;
    watcher.Poll();
    EXPECT_EQ(reads, 4) << "a change reads the value a second time";
    watcher.Poll();
    value = false;
    watcher.Poll();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

class GameManagerTest : public StartSceneTest {
protected:
    GameManager& Game() { return *GameManager::Instance(); }
};

TEST_F(GameManagerTest, SizeFactorsFollowIsBigOnlyOnceItChanges) {
    Start();
    World().Frames(3);
    EXPECT_EQ(GameManager::GuySize(), 1);
    EXPECT_EQ(GameManager::RollerSize(), 1);

    Game().isBig = true;
    World().Frames(1);
    EXPECT_FLOAT_EQ(GameManager::GuySize(), 1.5f);
    // This factor is its own constant, not the inverse of 1.5: 1 / 1.5 is about 0.667 and would
    // fail the comparison.
    EXPECT_FLOAT_EQ(GameManager::RollerSize(), 0.66f);

    Game().isBig = false;
    World().Frames(1);
    EXPECT_EQ(GameManager::GuySize(), 1);
    EXPECT_EQ(GameManager::RollerSize(), 1);
}

TEST_F(GameManagerTest, TapToStartWithALevelPresentBuildsNoSecondLevel) {
    Start();
    Level* level = Level::Instance();
    Game().OnClick_TapToStart();
    // The frame lets pending removals finish, so the count below cannot include a level that is on
    // its way out.
    World().Frames(1);
    EXPECT_EQ(Level::Instance(), level);
    EXPECT_EQ(World().Scene().FindAll<Level>().size(), 1u);
}

TEST_F(GameManagerTest, TapToStartBuildsTheLevelWhenNoneIsLive) {
    Start();
    // The current level is cleared at once, so the tap finds none and builds from the counter,
    // which is still 0 and gives Level_01.
    LevelManager::Instance()->DestroyCurrentLevel();
    Game().OnClick_TapToStart();
    EXPECT_EQ(LevelName(), "Level_01(Clone)");
    EXPECT_EQ(Data().gameState, GameState::PlayingAnimation);
}

TEST_F(GameManagerTest, TogglingVibrationTwiceRestoresTheStoredValueWithFourPulses) {
    Start();
    // The flag and its stored copy have to agree after both toggles. The default of -1 tells a
    // missing key from a stored 0.
    const int pulses = MediumPulses();
    Game().OnClick_ChangeVibrationState();
    EXPECT_FALSE(Data().isVibration);
    EXPECT_EQ(PlayerPrefs::GetInt("isVibration", -1), 0);
    Game().OnClick_ChangeVibrationState();
    EXPECT_TRUE(Data().isVibration);
    EXPECT_EQ(PlayerPrefs::GetInt("isVibration", -1), 1);
    EXPECT_EQ(MediumPulses() - pulses, 4);
}

TEST_F(GameManagerTest, PlayerDiedTwiceRunsTheLoseSequenceTwice) {
    Start();
    GameManager::Debug::Channel().isDebug = true;
    // Each death starts its own 2 s wait, here at 0 s and 0.5 s. The checks fall at 1.9 s (none
    // lost yet), 2.1 s (the first) and 2.7 s (both), so a second death neither cancels nor
    // restarts the first wait.
    Game().OnEvent_PlayerDied();
    World().Seconds(0.5);
    Game().OnEvent_PlayerDied();
    World().Seconds(1.4);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_GameLose"), 0) << "2 s of game time have not passed";
    World().Seconds(0.2);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_GameLose"), 1);
    World().Seconds(0.6);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_GameLose"), 2);
    EXPECT_EQ(Data().gameState, GameState::LevelFail);
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_TRUE(IsOpen(Ui().levelLosePanel));
    const auto& status = Ui().playerStatusPanel;
    EXPECT_TRUE(IsOpen(status));
    // The status panel stays open after a loss, but swaps its health area for the progress area.
    EXPECT_FALSE(status.healthArea->ActiveSelf());
    EXPECT_TRUE(status.progressArea->ActiveSelf());
}

TEST_F(GameManagerTest, RestartIsAcceptedOncePerSecondOfGameTime) {
    Start();
    struct Step {
        double waitSeconds;
        bool restarts;
    };
    // Time counts from the last accepted restart, and a refused click does not extend it. After
    // the first restart the clicks come at 0, 0.5 and 1.05 s, so the third one passes; counted
    // from there, 0.9 s is refused and 1.1 s passes.
    const Step steps[] = {{0, true}, {0, false}, {0.5, false}, {0.55, true}, {0.9, false}, {0.2, true}};
    int restarts = 0;
    for (const Step& step : steps) {
        World().Seconds(step.waitSeconds);
        // Losing removes the live level, so a level found after the click proves that the restart
        // built it.
        Game().OnEvent_GameLose();
        const int pulses = MediumPulses();
        Game().OnClick_Restart();
        const bool restarted = Level::Instance() != nullptr;
        EXPECT_EQ(restarted, step.restarts) << "after " << World().Clock().gameTime << " s";
        EXPECT_EQ(MediumPulses() - pulses, step.restarts ? 1 : 0);
        if (restarted) ++restarts;
    }
    EXPECT_EQ(restarts, 3);
}

TEST_F(GameManagerTest, RestartRebuildsTheSameLevelBehindTheTapToStartScreen) {
    Start();
    Data().currentLevel = 2;
    LevelManager::Instance()->CreateCurrentLevel();
    Game().OnClick_TapToStart();
    Game().OnEvent_GameLose();
    Game().OnClick_Restart();
    EXPECT_EQ(LevelName(), "Level_03(Clone)");
    EXPECT_EQ(Data().gameState, GameState::PlayingAnimation);
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
}

TEST_F(GameManagerTest, LevelCompletedOpensTheRewardPanelAfterOneSecond) {
    Start();
    Game().OnClick_TapToStart();
    Game().OnEvent_LevelCompleted();
    EXPECT_EQ(Data().gameState, GameState::LevelComplete);
    // The state changes inside the event, but the panel and the counter wait one second: nothing
    // has moved at 0.9 s, and both have at 1.1 s.
    World().Seconds(0.9);
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
    EXPECT_EQ(Data().currentLevel, 0);
    World().Seconds(0.2);
    EXPECT_TRUE(IsOpen(Ui().levelRewardPanel));
    EXPECT_EQ(Data().currentLevel, 1);
}

TEST_F(GameManagerTest, LevelCompleteTakesTheRewardAndKeepsTheLevel) {
    Start();
    Level* level = Level::Instance();
    Ui().ShowLevelRewardPanel(3);
    Game().OnClick_LevelComplete(false);
    // 200 at the start plus the plain level reward of 50.
    EXPECT_EQ(Data().money, 250);
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
    EXPECT_EQ(Level::Instance(), level);
}

TEST_F(GameManagerTest, StartNextLevelBuildsTheFollowingCounterOnlyWithoutALevel) {
    Start();
    Game().StartNextLevel();
    EXPECT_EQ(LevelName(), "Level_01(Clone)") << "a live level stays";
    LevelManager::Instance()->DestroyCurrentLevel();
    // With no level live, the counter plus one is built and stored: 0 + 1 = 1, the index of
    // Level_02.
    Game().StartNextLevel();
    EXPECT_EQ(LevelName(), "Level_02(Clone)");
    EXPECT_EQ(Data().currentLevel, 1);
}

TEST_F(GameManagerTest, StageAndAnimationEventsMoveTheGameState) {
    Start();
    Game().OnEvent_LevelAnimationEnd();
    EXPECT_EQ(Data().gameState, GameState::PlayingGame);
    Game().OnEvent_AllStageEnemiesKilled();
    EXPECT_EQ(Data().gameState, GameState::PlayingAnimation);
}

TEST_F(GameManagerTest, EarningsPayThirtyPerEarningLevel) {
    Start();
    Data().earningUpgradeLevel = 2;
    Game().OnEvent_AddEarnings({1, 2, 3});
    // Upgrade levels count from zero, so level 2 pays (2 + 1) * 30 = 90 on top of the initial 200.
    EXPECT_EQ(Data().money, 290);
}

TEST_F(GameManagerTest, ASecondGameManagerRemovesItself) {
    Start();
    GameManager* first = &Game();
    auto& extra = World().Scene().CreateObject("ExtraGameManager");
    extra.Add<GameManager>();
    // The duplicate needs a frame to leave the scene, so the lookup comes after it.
    World().Frames(1);
    EXPECT_EQ(World().Scene().FindObject("ExtraGameManager"), nullptr);
    EXPECT_EQ(&Game(), first);
}

}  // namespace
}  // namespace sniper::testing
