// The game's spine played as a player would: from the start scene through the tap-to-start
// screen, a won level's reward and a lost level's restart, with every tap going through the UI
// events at the element's place on the screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/services/haptics.h"
#include "engine/services/publisher_sdk.h"
#include "game/economy/show_ads.h"
#include "game/flow/editor_database.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/damage_upgrade_ui.h"
#include "game/persistence/player_data_controller.h"
#include "game/persistence/player_prefs.h"
#include "game/persistence/save_load_system.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

using GameState = MainData::GameState;
using Leveling::PlayerDataController;

// The haptics service counts over its whole lifetime, so tests take a reading first and compare
// the difference after a tap.
int MediumPulses() {
    return engine::Haptics::Get().MediumCount();
}

class StartFlowTest : public StartSceneTest {
protected:
    // Plays the first level to its end and opens the reward panel, as the level controller does.
    void WinFirstLevel() {
        // No shot is fired: the tap starts the level and the reward panel is then opened directly.
        // ASSERT_TRUE returns only from this helper, so after a failed tap the calling test
        // carries on without the panel.
        ASSERT_TRUE(World().Click("TapToPlayButton"));
        Ui().ShowLevelRewardPanel(3);
        World().Frames(1);
    }
};

TEST_F(StartFlowTest, FirstRunShowsTheDefaultsOnTheTapToStartScreen) {
    Start();
    EXPECT_EQ(Data().money, 200);
    EXPECT_EQ(Data().currentLevel, 0);
    EXPECT_TRUE(Data().isVibration);
    EXPECT_EQ(Data().gameState, GameState::TapToStartWindow);
    EXPECT_EQ(World().World().GetClock().targetFrameRate, 60);
    EXPECT_TRUE(engine::PublisherSdk::Get().IsInitialized());

    const auto& status = Ui().playerStatusPanel;
    // The status panel shows the PlayerDataController balance, which starts at 0, and not the 200
    // held in MainData. The two are separate sums with separate AddMoney calls.
    EXPECT_EQ(status.moneyText->text, "0");
    auto* upgrade = PlayerDataController::Instance()->_damageUpgradeUI.Get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->_cost->text, "200");
    EXPECT_EQ(upgrade->_level->text, "LVL 1");
    // The upgrade costs 200 and the player's balance is 0, so the button starts disabled.
    EXPECT_FALSE(upgrade->_buy->interactable);

    EXPECT_EQ(LevelName(), "Level_01(Clone)");
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_FALSE(IsOpen(Ui().playerStatusPanel));
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
    EXPECT_FALSE(IsOpen(Ui().upgradesPanel));
    // Nothing in the shipped scene is missing or misnamed.
    EXPECT_EQ(CountLines(World().Log(), "Cant init"), 0);
    EXPECT_EQ(World().Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(StartFlowTest, TapToPlayStartsTheLevelOnce) {
    Start();
    World().Frames(10);
    // Kept to prove after the tap that starting play reuses this level instead of building a
    // second one.
    Level* level = Level::Instance();
    int started = 0;
    bool statusOpenAtStart = false;
    // The handler records the panel state at the moment of the event, which proves the status
    // panel opens before GameStarted is raised. It captures locals by reference and is registered
    // under this fixture, so it has to be removed before the test returns.
    GameManager::Instance()->GameStarted.Add(this, [&] {
        ++started;
        statusOpenAtStart = IsOpen(Ui().playerStatusPanel);
    });
    const int pulses = MediumPulses();

    ASSERT_TRUE(World().Click("TapToPlayButton"));

    EXPECT_EQ(started, 1);
    EXPECT_TRUE(statusOpenAtStart);
    EXPECT_EQ(MediumPulses() - pulses, 1);
    EXPECT_EQ(Data().gameState, GameState::PlayingAnimation);
    EXPECT_EQ(Level::Instance(), level) << "the level built at start is the one played";
    EXPECT_FALSE(IsOpen(Ui().tapToStartPanel));
    // No frame runs between the tap and this check, so a closing animation would make it fail.
    EXPECT_FALSE(IsVisible(Ui().tapToStartPanel)) << "closed instantly";
    const auto& status = Ui().playerStatusPanel;
    EXPECT_TRUE(IsVisible(status));
    EXPECT_TRUE(status.settingsArea->ActiveSelf());
    EXPECT_TRUE(status.moneyArea->ActiveSelf());
    EXPECT_TRUE(status.healthArea->ActiveSelf());
    EXPECT_FALSE(status.progressArea->ActiveSelf());

    // The closed panel no longer takes taps.
    World().Frames(30);
    EXPECT_FALSE(World().Click("TapToPlayButton")) << "nothing of the closed panel is under the finger";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(MediumPulses() - pulses, 1);
    GameManager::Instance()->GameStarted.Remove(this);
}

TEST_F(StartFlowTest, RewardPanelNamesTheFinishedLevelAndHoldsBackThePlainButton) {
    Start();
    WinFirstLevel();
    const auto& reward = Ui().levelRewardPanel;
    EXPECT_TRUE(IsVisible(reward));
    // The title names the level just finished, while opening the panel has already moved the
    // counter from 0 to 1 and stored it. A player who quits here therefore resumes at the next
    // level.
    EXPECT_EQ(reward.levelRewardTitleText->text, "LEVEL 1");
    EXPECT_EQ(reward.levelRewardMoneyText->text, "50");
    EXPECT_EQ(Data().currentLevel, 1);
    // The default of -1 tells a missing key apart from any stored counter.
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 1);

    EXPECT_FALSE(World().Click("LevelRewardButton")) << "the plain button waits for the no-thanks delay";
    // Together the two waits bracket the delay: the button is still hidden at about 2.8 s and
    // shown by about 3.1 s.
    World().Seconds(2.8);
    EXPECT_FALSE(ObjectActive("LevelRewardButton"));
    World().Seconds(0.3);
    EXPECT_TRUE(ObjectActive("LevelRewardButton"));
}

struct TakeRewardCase {
    const char* button;
    double moneyAfter;  // the multiplied reward waits for an ad that never answers
    // Compared with the number of handlers on the ad's success callback: one waiting handler means
    // one reward still pending.
    int adRequests;
    bool adReady;  // the x3 button takes taps only while an ad is ready
};

class TakeRewardTest : public StartFlowTest, public ::testing::WithParamInterface<TakeRewardCase> {};

TEST_P(TakeRewardTest, BuildsTheNextLevelBehindAFreshTapToStartScreen) {
    const TakeRewardCase& c = GetParam();
    Start();
    ShowAds::Instance()->FakeRewardAdReady(c.adReady);
    WinFirstLevel();
    // Longer than the no-thanks delay, so the plain button can be tapped as well and both cases
    // share the same steps.
    World().Seconds(3.2);
    // Used below only to compare addresses. The tap removes this level, so the pointer must not be
    // dereferenced afterwards.
    Level* finished = Level::Instance();

    ASSERT_TRUE(World().Click(c.button));

    // The plain button pays the level's 50 at once, 200 + 50 = 250. The x3 button leaves 200,
    // because its payment hangs on the success callback, which is never raised here.
    EXPECT_EQ(Data().money, c.moneyAfter);
    EXPECT_EQ(ShowAds::Instance()->successCallback.HandlerCount(), c.adRequests);
    EXPECT_EQ(LevelName(), "Level_02(Clone)");
    EXPECT_NE(Level::Instance(), finished);
    // Taking the reward does not advance the counter again; opening the panel already did. A
    // second step here would skip a level.
    EXPECT_EQ(Data().currentLevel, 1);
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_TRUE(IsOpen(Ui().playerStatusPanel));
    EXPECT_EQ(World().Scene().FindAll<Level>().size(), 1u) << "the finished level is gone";

    // The next level starts like the first one.
    World().Frames(20);
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    EXPECT_FALSE(IsOpen(Ui().tapToStartPanel));
    EXPECT_EQ(LevelName(), "Level_02(Clone)");
}

// The plain case also runs with no ad ready, so a player without ads can still move on.
INSTANTIATE_TEST_SUITE_P(Buttons, TakeRewardTest,
                         ::testing::Values(TakeRewardCase{"LevelRewardButton", 250, 0, false},
                                           TakeRewardCase{"LevelRewardX3Button", 200, 1, true}));

TEST_F(StartFlowTest, MultipliedRewardIsTakenBeforeThePlainButtonAppears) {
    Start();
    ShowAds::Instance()->FakeRewardAdReady(true);
    WinFirstLevel();
    // Unlike the parameterized test, nothing waits here: the x3 button has to accept a tap as soon
    // as the panel is open.
    ASSERT_TRUE(World().Click("LevelRewardX3Button"));
    EXPECT_EQ(LevelName(), "Level_02(Clone)");
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    // The no-thanks step still runs on the closed panel; the button stays out of reach.
    World().Seconds(3.5);
    EXPECT_FALSE(IsVisible(Ui().levelRewardPanel));
    const double money = Data().money;
    // Whether this tap hits anything is left open; what matters is that the closed panel cannot
    // pay a second reward.
    World().Click("LevelRewardButton");
    EXPECT_EQ(Data().money, money);
}

TEST_F(StartFlowTest, RestartClicksWithinOneSecondRestartOnce) {
    Start();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    GameManager& game = *GameManager::Instance();
    // The loss is raised directly, without enemies, and the frames that follow let the level go
    // and the lose panel appear.
    game.OnEvent_GameLose();
    World().Frames(20);
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_TRUE(IsVisible(Ui().levelLosePanel));
    EXPECT_EQ(Data().gameState, GameState::LevelFail);

    const int pulses = MediumPulses();
    ASSERT_TRUE(World().Click("LevelLoseRestartButton"));
    EXPECT_EQ(MediumPulses() - pulses, 1);
    EXPECT_EQ(LevelName(), "Level_01(Clone)");
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));

    // Lost again at once: the next restart tap comes within the second and is dropped.
    game.OnEvent_GameLose();
    // Twenty frames are about a third of a second at 60 frames a second, well inside the window
    // opened by the accepted restart.
    World().Frames(20);
    // Click still succeeds because the tap reaches the button; the restart itself is refused. That
    // is why the pulse count stays at 1 and no level is built.
    ASSERT_TRUE(World().Click("LevelLoseRestartButton"));
    EXPECT_EQ(MediumPulses() - pulses, 1);
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_TRUE(IsOpen(Ui().levelLosePanel));

    // Now about 1.3 s have passed since the accepted restart, so the next tap counts and brings
    // the pulses to 2.
    World().Seconds(1.0);
    ASSERT_TRUE(World().Click("LevelLoseRestartButton"));
    EXPECT_EQ(MediumPulses() - pulses, 2);
    EXPECT_EQ(LevelName(), "Level_01(Clone)");
}

// Upgrades are bought between attempts: the button sits on the tap-to-start screen, over its
// full-screen tap area, and leaves with it when the level starts.
TEST_F(StartFlowTest, DamageUpgradeIsBoughtOnTheTapToStartScreen) {
    Start();
    PlayerDataController& player = *PlayerDataController::Instance();
    // The balance is 0 against a cost of 200, so the tap must neither buy anything nor start the
    // level underneath.
    EXPECT_TRUE(World().Click("DamageUpgradeButton"));
    EXPECT_EQ(player.Damage(), 1) << "not affordable yet";
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel)) << "the tap went through to the tap-to-start area";

    // Exactly the price, which checks that a balance equal to the cost is enough and that 200 -
    // 200 leaves 0.
    player.AddMoney(200);
    EXPECT_EQ(Ui().playerStatusPanel.moneyText->text, "200");
    ASSERT_TRUE(World().Click("DamageUpgradeButton"));
    EXPECT_EQ(player.Damage(), 2);
    EXPECT_EQ(player.Money(), 0);
    EXPECT_EQ(Ui().playerStatusPanel.moneyText->text, "0");
    EXPECT_EQ(player._damageUpgradeUI->_cost->text, "400");
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));

    ASSERT_TRUE(World().Click("TapToPlayButton"));
    World().Frames(30);
    EXPECT_FALSE(IsVisible(Ui().tapToStartPanel)) << "the upgrade button stays over the level";
}

TEST(ProgressTest, SurvivesARestartOfTheGame) {
    TempDir data;
    std::string record;
    {
        // Both worlds use the same data folder. The first lives in its own block so that it is
        // shut down and destroyed before the second one opens the folder.
        GameTestWorld world(TestWorldOptions{.dataDir = data.Path()});
        ASSERT_TRUE(world.LoadScene());
        world.Frames(1);
        MainData& main = *MainData::Instance();
        ASSERT_TRUE(world.Click("TapToPlayButton"));
        UIManager::Instance()->ShowLevelRewardPanel(3);
        world.Frames(1);
        ASSERT_TRUE(world.Click("LevelRewardX3Button"));
        main.AddMoney(1234.5);
        GameManager::Instance()->OnClick_ChangeVibrationState();
        // These levels are written by key, not through MainData, so the second run has to load
        // them from the store. The values 3, 2 and 4 differ so that mixed-up keys would show.
        CacheUtil::Set("netUpgradeLevel", int32_t{3});
        CacheUtil::Set("speedUpgradeLevel", int32_t{2});
        CacheUtil::Set("earningUpgradeLevel", int32_t{4});
        PlayerDataController& player = *PlayerDataController::Instance();
        // The player's own balance pays for the damage upgrade: 450 - 200 = 250, and damage goes
        // from 1 to 2.
        player.AddMoney(450);
        player.IncreaseDamage();
        record = PlayerPrefs::GetString(Leveling::SaveLoadSystem::DataKey);
        world.Shutdown();
    }
    GameTestWorld world(TestWorldOptions{.dataDir = data.Path()});
    ASSERT_TRUE(world.LoadScene());
    world.Frames(1);
    MainData& main = *MainData::Instance();
    // The first-run 200 plus 1234.5. The x3 tap added nothing, and the half shows that fractions
    // survive the store.
    EXPECT_EQ(main.money, 1434.5);
    EXPECT_EQ(main.currentLevel, 1);
    EXPECT_FALSE(main.isVibration);
    EXPECT_EQ(main.netUpgradeLevel, 3);
    EXPECT_EQ(main.speedUpgradeLevel, 2);
    EXPECT_EQ(main.earningUpgradeLevel, 4);
    // Loading the saved record must not rewrite it in another form.
    EXPECT_EQ(PlayerPrefs::GetString(Leveling::SaveLoadSystem::DataKey), record);
    // The comparison is on exact text, so a change in key order, spacing or field names fails here
    // even if the values still load.
    EXPECT_EQ(
        record,
        R"({"PlayerStats":{"DamageStat":{"Damage":2,"Level":2}},"RifleSkinManager":{"_skins":[]},"Money":250})");
    PlayerDataController& player = *PlayerDataController::Instance();
    EXPECT_EQ(player.Damage(), 2);
    EXPECT_EQ(UIManager::Instance()->playerStatusPanel.moneyText->text, "250");
    EXPECT_EQ(player._damageUpgradeUI->_level->text, "LVL 2");
    ASSERT_NE(Level::Instance(), nullptr);
    EXPECT_EQ(Level::Instance()->Owner().Name(), "Level_02(Clone)")
        << "the stored counter names the next level";
}

// A broken level database costs the level, never the game: the error is logged, no level is
// built, the counter keeps its value, and the tap-to-start screen still works.
struct BadDatabaseCase {
    const char* name;
    // Runs after the scene is loaded and before its first frames.
    std::function<void(EditorDatabase&, LevelManager&)> breakIt;
    const char* error;
};

class BadDatabaseTest : public StartFlowTest, public ::testing::WithParamInterface<BadDatabaseCase> {};

TEST_P(BadDatabaseTest, LogsAndLeavesNoLevel) {
    const BadDatabaseCase& c = GetParam();
    // The database has to be broken before the first level is built, so the change goes in between
    // this call and the first frames.
    Start(false);
    c.breakIt(*EditorDatabase::Instance(), *LevelManager::Instance());
    World().Frames(2);
    EXPECT_TRUE(World().Log().Contains(c.error, engine::LogLevel::Error)) << c.error;
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_TRUE(World().Scene().FindAll<Level>(true).empty());
    EXPECT_EQ(Data().currentLevel, 0);
    // A failed load must not write the counter either, or the next run would start from a value
    // nobody earned.
    EXPECT_EQ(PlayerPrefs::HasKey("currentLevel"), false);
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));

    World().Frames(10);
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    EXPECT_EQ(Data().gameState, GameState::PlayingAnimation);
    EXPECT_EQ(Level::Instance(), nullptr);
    // One error comes from the start of the scene and one from the tap, which finds no level and
    // tries to build it again.
    EXPECT_EQ(CountLines(World().Log(), c.error), 2) << "the tap tried once more";
}

// The expected messages contain the size of the shipped database, 9, so adding or removing a level
// means updating them. The last argument names each case after its name field, which must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Databases, BadDatabaseTest,
    ::testing::Values(
        BadDatabaseCase{"Empty", [](EditorDatabase& db, LevelManager&) { db.levelDatas.clear(); },
                        "levelDatas is empty!"},
        BadDatabaseCase{"OutOfRange",
                        [](EditorDatabase&, LevelManager& levels) { levels.alwaysLoadLevelId = 10; },
                        "levelDatas is out of range db:9, id:10"},
        BadDatabaseCase{"NegativeTestSwitch",
                        [](EditorDatabase&, LevelManager& levels) { levels.alwaysLoadLevelId = -3; },
                        "levelDatas is out of range db:9, id:-3"},
        BadDatabaseCase{"MissingTemplate",
                        [](EditorDatabase& db, LevelManager&) { db.levelDatas[0] = nullptr; },
                        "levelDatas at index 0 is null"}),
    [](const ::testing::TestParamInfo<BadDatabaseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::testing
