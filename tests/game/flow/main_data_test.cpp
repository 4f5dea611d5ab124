/*
 * Covers the player's saved progress and money: how stored values and defaults are chosen at
 * set-up, how rewards are computed and paid, and how unusable values are turned away. Tests of the
 * data alone build one object in a bare world, while those that need ads, panels or levels load
 * the start scene. Values to be loaded must be in the preferences before the object is attached or
 * the scene is loaded, because set-up reads them then. Money is stored as soon as it changes, but
 * listeners hear of it on the next frame.
 */
#include "game/flow/main_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/economy/show_ads.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/player_prefs.h"
#include "game/ui/levels_progress_ui.h"
#include "tests/game/flow/start_scene_fixture.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

int32_t UnixNow() {
    using namespace std::chrono;
    // The offline income compares this with the close time, which the preferences hold as a 32-bit
    // int, hence the cast.
    return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A MainData alone in its scene, with its designer switches set before its creation step runs.
MainData& MakeMainData(engine::Scene& scene, bool startWithMoney, bool clearPlayerPrefsOnStart) {
    auto object = engine::SceneObject::Create("MainData");
    auto& data = object->Add<MainData>();
    data.startWithMoney = startWithMoney;
    data.clearPlayerPrefsOnStart = clearPlayerPrefsOnStart;
    // Ownership moves to the scene but the object stays where it is, so `data` still refers to the
    // attached component.
    scene.Attach(std::move(object));
    return data;
}

TEST(MainDataTest, FirstRunStartsFromTheDefaults) {
    struct Case {
        bool startWithMoney;
        double money;
    };
    for (const Case& c : {Case{false, 200}, Case{true, 8000}}) {
        // The defaults apply only while no money is stored, so each case needs a world of its own.
        TestWorld world;
        MainData& data = MakeMainData(world.Scene(), c.startWithMoney, false);
        EXPECT_EQ(MainData::Instance(), &data);
        EXPECT_TRUE(MainData::IsInitialized());
        EXPECT_EQ(data.money, c.money);
        EXPECT_EQ(data.currentLevel, 0);
        EXPECT_EQ(data.netUpgradeLevel, 0);
        EXPECT_EQ(data.earningUpgradeLevel, 0);
        EXPECT_EQ(data.speedUpgradeLevel, 0);
        EXPECT_TRUE(data.isVibration);
        EXPECT_EQ(data.gameState, MainData::GameState::TapToStartWindow);
    }
}

TEST(MainDataTest, StoredValuesAreLoadedAtSetUp) {
    TestWorld world;
    // Money is a double and is kept as text; the level counters are kept as ints.
    PlayerPrefs::SetString("money", "1234.5");
    PlayerPrefs::SetInt("currentLevel", 6);
    PlayerPrefs::SetInt("netUpgradeLevel", 1);
    PlayerPrefs::SetInt("earningUpgradeLevel", 2);
    PlayerPrefs::SetInt("speedUpgradeLevel", 3);
    // startWithMoney is on, yet the stored 1234.5 has to win over the 8000 a first run would get.
    MainData& data = MakeMainData(world.Scene(), true, false);
    EXPECT_EQ(data.money, 1234.5);
    EXPECT_EQ(data.currentLevel, 6);
    EXPECT_EQ(data.netUpgradeLevel, 1);
    EXPECT_EQ(data.earningUpgradeLevel, 2);
    EXPECT_EQ(data.speedUpgradeLevel, 3);
}

TEST(MainDataTest, ClearingAtSetUpYieldsTheDefaults) {
    TestWorld world;
    PlayerPrefs::SetString("money", "999");
    PlayerPrefs::SetInt("currentLevel", 4);
    PlayerPrefs::SetInt("CloseTime", 77);
    PlayerPrefs::SetInt("netUpgradeLevel", 2);
    // The clearing has to come before the values are read, or the stored 999 and 4 would still
    // turn up in the fields.
    MainData& data = MakeMainData(world.Scene(), false, true);
    EXPECT_TRUE(world.Log().Contains("Caution! Player Prefs Cleared!", engine::LogLevel::Error));
    EXPECT_TRUE(world.Log().Contains("Game PP Cleared"));
    EXPECT_EQ(data.money, 200);
    EXPECT_EQ(data.currentLevel, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("CloseTime"));
    EXPECT_EQ(data.netUpgradeLevel, 2) << "upgrade levels are not part of the cleared keys";
}

TEST(MainDataTest, MoneyChangesRaiseTheEventOncePerFrameOnTheNextFrame) {
    TestWorld world;
    MainData& data = MakeMainData(world.Scene(), false, false);
    int raised = 0;
    data.OnMoneyChangeEvent.Add(&raised, [&] { ++raised; });
    world.Frames(1);
    EXPECT_EQ(raised, 1) << "the first frame reports the loaded money";

    // Two changes in one frame: 200 + 10 - 25.5 = 184.5. The preferences hold the sum right away,
    // while the listener gets a single call for both on the next frame.
    data.AddMoney(10);
    data.AddMoney(-25.5);
    EXPECT_EQ(raised, 1) << "never inside AddMoney";
    EXPECT_EQ(PlayerPrefs::GetString("money"), "184.5");
    world.Frames(1);
    EXPECT_EQ(raised, 2);
    // Frames without a change raise nothing.
    world.Frames(3);
    EXPECT_EQ(raised, 2);
}

TEST(MainDataTest, DerivedValues) {
    TestWorld world;
    MainData& data = MakeMainData(world.Scene(), false, false);
    data.netUpgradeLevel = 3;
    data.speedUpgradeLevel = 4;
    data.earningUpgradeLevel = 2;
    EXPECT_DOUBLE_EQ(data.netEffect(), 2.0);
    EXPECT_NEAR(data.moveEffect(), 2.0, 1e-9);
    // Upgrade levels count from zero, so level 2 gives (2 + 1) * 30 = 90. The float getter has to
    // return the same amount.
    EXPECT_DOUBLE_EQ(data.earningEffect(), 90.0);
    EXPECT_FLOAT_EQ(data.GetEarningsValue(), 90.0f);
    data.currentLevel = 10;
    EXPECT_DOUBLE_EQ(data.GetMiniGameRewardValue(), 1200.0);
    // The counter starts at zero and the reported level number at one, so 10 becomes 11.
    EXPECT_EQ(MainData::GetStandartParameters().at("Level Number"), 11);
    // The animation state counts as playing too, while HoldInput below does not.
    for (auto state : {MainData::GameState::PlayingAnimation, MainData::GameState::PlayingGame}) {
        data.gameState = state;
        EXPECT_TRUE(data.IsPlaying());
    }
    for (auto state : {MainData::GameState::TapToStartWindow, MainData::GameState::LevelComplete,
                       MainData::GameState::LevelFail, MainData::GameState::HoldInput}) {
        data.gameState = state;
        EXPECT_FALSE(data.IsPlaying());
    }
}

class MainDataRewardTest : public StartSceneTest {};

TEST_F(MainDataRewardTest, PlainLevelRewardPaysFiftyAndReportsOnce) {
    Start();
    GameManager::Debug::Channel().isDebug = true;
    Data().TryAddLevelReward(false);
    // The plain reward is 50 on top of the 200 of a first run, paid within the call because no ad
    // is involved.
    EXPECT_EQ(Data().money, 250);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_LevelRewardRecieved + IncreaceLevel"), 1);
}

TEST_F(MainDataRewardTest, MultipliedLevelRewardPaysOnlyWhenTheAdSucceeds) {
    Start();
    GameManager::Debug::Channel().isDebug = true;
    Data().TryAddLevelReward(true);
    // No ad finishes by itself here, so some frames later neither the money nor the log may have
    // moved.
    World().Frames(5);
    EXPECT_EQ(Data().money, 200);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_LevelRewardRecieved"), 0);

    // Raising the shared event takes the place of a finished ad. It runs the callback that the
    // request left there, which pays 50 * 3 = 150 and takes 200 to 350.
    ShowAds::Instance()->successCallback.Raise();
    EXPECT_EQ(Data().money, 350);
    EXPECT_EQ(CountLines(World().Log(), "OnEvent_LevelRewardRecieved"), 1);
}

TEST_F(MainDataRewardTest, MiniGameRewardGrowsWithTheCounter) {
    Start();
    Data().currentLevel = 10;
    Data().TryAddMinigameReward(false);
    EXPECT_EQ(Data().money, 1400);
    // The reward does not move the counter, so the base is 1200 again. With the ad it pays 1200 *
    // 3 = 3600, and only once the success event is raised.
    Data().TryAddMinigameReward(true);
    ShowAds::Instance()->successCallback.Raise();
    EXPECT_EQ(Data().money, 1400 + 3600);
}

TEST_F(MainDataRewardTest, IncreaceLevelStoresTheCounter) {
    Start();
    Data().IncreaceLevel();
    Data().IncreaceLevel();
    EXPECT_EQ(Data().currentLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 2);
}

TEST(MainDataOfflineTest, OpensThePanelOnlyAfterTwoMinutesAndPaysAtMostFiveHours) {
    struct Case {
        int32_t absentSeconds;
        double incomePerSecond;
        bool opensPanel;
        int32_t paidSeconds;
    };
    // The reward is paid seconds * income * 0.5. 125 s at 2 gives 125, and ten hours (36000 s) are
    // cut to 18000 s and give 18000. 100 s is too short for the panel but still has a reward value
    // of 100. Without income the panel stays closed however long the absence was.
    const Case cases[] = {
        {100, 2, false, 100},
        {125, 2, true, 125},
        {10 * 3600, 2, true, 18000},
        {10 * 3600, 0, false, 0},
    };
    for (const Case& c : cases) {
        GameTestWorld world;
        ASSERT_TRUE(world.LoadScene());
        world.Frames(1);
        UIManager::Debug::Channel().isDebug = true;
        MainData& data = *MainData::Instance();
        data.idleIncomePerSecond = c.incomePerSecond;
        data.offlineIncomeMul = 0.5f;
        // Backdates the close time by the wanted absence. This uses the real clock, which
        // advancing the world does not move.
        PlayerPrefs::SetInt("CloseTime", UnixNow() - c.absentSeconds);
        data.OpenOfflinePanel();
        // Gives the panel half a second of game time to open before the log is read.
        world.Seconds(0.5);
        EXPECT_EQ(world.Log().Contains("ShowOfflineBonusPanel"), c.opensPanel) << c.absentSeconds;
        if (c.incomePerSecond == 0) continue;
        // The real clock may tick once between storing the close time and reading it. One more
        // second is worth 2 * 1 * 0.5 = 1, which is the tolerance.
        EXPECT_NEAR(data.GetOfflineRewardValue(), c.incomePerSecond * c.paidSeconds * 0.5, 1.0)
            << c.absentSeconds;
        EXPECT_EQ(PlayerPrefs::GetInt("CloseTime", -1), 0) << "the reward consumes the close time";
    }
}

TEST_F(MainDataRewardTest, OfflineCheckWithoutAStoredCloseTimeStoresZero) {
    Start();
    Data().idleIncomePerSecond = 5;
    Data().OpenOfflinePanel();
    World().Seconds(0.5);
    EXPECT_TRUE(PlayerPrefs::HasKey("CloseTime"));
    EXPECT_EQ(PlayerPrefs::GetInt("CloseTime", -1), 0);
    // A close time of 0 has to mean that none is known. Taken as a moment it would give an absence
    // of decades and pay the full five hours.
    EXPECT_EQ(Data().timeToReward, 0);
}

// A counter no level can be built from used to lock the player out on every start (a negative one
// crashed the progress indicator; one past the last overflowed the shown level number).
TEST(MainDataCounterTest, AStoredCounterOutsideTheLevelsIsKeptAsideAndTheGameStartsAtLevelOne) {
    constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
    // -1 and kLastLevelCounter + 1 are the nearest values outside the accepted range, one on each
    // side; the int32 limits are the farthest.
    for (const int32_t stored :
         {-5, -1, std::numeric_limits<int32_t>::min(), MainData::kLastLevelCounter + 1, kInt32Max}) {
        SCOPED_TRACE(stored);
        GameTestWorld world;
        PlayerPrefs::SetInt("currentLevel", stored);
        ASSERT_TRUE(world.LoadScene());
        world.Frames(1);

        MainData& data = *MainData::Instance();
        EXPECT_EQ(data.currentLevel, 0);
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 0) << "the store is mended, not only the run";
        // The refused value moves to a second key, so replacing the counter with 0 does not lose
        // it.
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel_corrupt", 0), stored);
        EXPECT_TRUE(world.Log().Contains("\"currentLevel\"", engine::LogLevel::Error));
        ASSERT_NE(Level::Instance(), nullptr) << "a level is built";
        EXPECT_EQ(Level::Instance()->Owner().Name(), "Level_01(Clone)");
        LevelsProgressUI& progress = *UIManager::Instance()->tapToStartPanel.levelsProgress;
        // The first cell has the colour of the current level, so the progress indicator was built
        // from the mended counter and not from the stored one.
        EXPECT_EQ(progress._cells[0]->color, progress._data->CurrentCellColor);
    }
}

TEST(MainDataCounterTest, TheLastLevelKeepsThePlayerOnItInsteadOfWrapping) {
    GameTestWorld world;
    // This is the highest accepted counter, so it has to load unchanged and leave no corrupt key
    // behind.
    PlayerPrefs::SetInt("currentLevel", MainData::kLastLevelCounter);
    ASSERT_TRUE(world.LoadScene());
    world.Frames(1);
    MainData& data = *MainData::Instance();
    ASSERT_EQ(data.currentLevel, MainData::kLastLevelCounter);
    EXPECT_FALSE(PlayerPrefs::HasKey("currentLevel_corrupt"));
    EXPECT_NE(Level::Instance(), nullptr);

    UIManager::Instance()->ShowLevelRewardPanel(0);
    // The title shows the counter plus one, which for the last counter is exactly the highest
    // level number and still fits.
    EXPECT_EQ(UIManager::Instance()->levelRewardPanel.levelRewardTitleText->text,
              "LEVEL " + std::to_string(kMaxLevelNumber));
    // The step stops at the last counter, in memory as well as in the store, instead of growing
    // past the accepted range. Otherwise the next start would refuse the value and send the player
    // back to level one.
    data.IncreaceLevel();
    EXPECT_EQ(data.currentLevel, MainData::kLastLevelCounter);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), MainData::kLastLevelCounter);
    EXPECT_EQ(MainData::GetStandartParameters().at("Level Number"), kMaxLevelNumber);

    // The next level after the last is built (a random template) and the counter stays.
    LevelManager::Instance()->CreateLevel(data.currentLevel + 1, true);
    EXPECT_NE(Level::Instance(), nullptr);
    EXPECT_EQ(data.currentLevel, MainData::kLastLevelCounter);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), MainData::kLastLevelCounter);
}

TEST(MainDataMoneyTest, MoneyThatIsNoNumberIsNeverTakenInOrStored) {
    // 1e999 is written like a number but is too large for a double and overflows to infinity, so
    // it has to be refused like the spelled-out forms.
    for (const char* text : {"nan", "-nan", "inf", "-inf", "infinity", "1e999"}) {
        SCOPED_TRACE(text);
        TestWorld world;
        PlayerPrefs::SetString("money", text);
        MainData& data = MakeMainData(world.Scene(), false, false);
        EXPECT_EQ(data.money, 200);
        EXPECT_TRUE(world.Log().Contains("\"money\"", engine::LogLevel::Error));
    }

    TestWorld world;
    MainData& data = MakeMainData(world.Scene(), false, false);
    // A double ends near 1.8e308, so the first 1e308 fits and the second would make the sum
    // infinite. That one, the NaN and the negative infinity are each refused with an error, 3 in
    // all, and money and store keep their last good value.
    data.AddMoney(1e308);
    const std::string stored = PlayerPrefs::GetString("money");
    data.AddMoney(1e308);
    data.AddMoney(std::numeric_limits<double>::quiet_NaN());
    data.AddMoney(-std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isfinite(data.money));
    // At this size the 200 vanishes in rounding; the expected value is summed the same way, so an
    // exact comparison works.
    EXPECT_EQ(data.money, 1e308 + 200);
    EXPECT_EQ(PlayerPrefs::GetString("money"), stored);
    EXPECT_EQ(world.Log().Count(engine::LogLevel::Error), 3);
}

}  // namespace
}  // namespace sniper::testing
