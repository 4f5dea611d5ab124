// The real levels played by the autoplay bot from the start scene, as a player plays them: every
// tap and every aiming drag goes through the scripted input.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/services/publisher_sdk.h"
#include "engine/storage/preferences.h"
#include "game/actors/actor.h"
#include "game/actors/giant_robot_enemy.h"
#include "game/actors/health_bar_3d.h"
#include "game/combat/base_camera.h"
#include "game/combat/bullet.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle.h"
#include "game/combat/rifle_level.h"
#include "game/economy/ads_timer.h"
#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/persistence/player_data_controller.h"
#include "game/persistence/player_prefs.h"
#include "game/persistence/save_load_system.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

/// Five minutes of frames: far more than any level needs.
constexpr int kLevelFrameCap = 60 * 60 * 5;
/// Frames of aiming within which a bot that holds its aim fires: three seconds for the hold, the
/// turn onto a weak point and the shot animation.
constexpr int kAimFrameBudget = 60 * 3;

int CountContaining(const std::vector<std::string>& lines, const std::string& fragment) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

RifleLevel* CurrentRifleLevel() {
    return dynamic_cast<RifleLevel*>(Level::Instance());
}

/// Starts the game with the stored counter naming `level` (1-based).
void StartAt(GameTestWorld& world, int level) {
    engine::Preferences().SetInt("currentLevel", level - 1);
    ASSERT_TRUE(world.LoadScene()) << "the start scene has content errors";
    world.Frames(1);
}

/// True when the camera's near plane could cut a drawn part of the rifle: the camera stands
/// within the near-clip distance of one of its renderers' boxes. With `drawnOnly` false, hidden
/// parts count too.
bool CameraInsideTheRifle(const RifleLevel& level, bool drawnOnly) {
    BaseCamera* rig = BaseCamera::Instance();
    const engine::Camera* camera = rig ? rig->Camera() : nullptr;
    if (!camera || !level._rifle) return false;
    const engine::Vec3 eye = camera->GetTransform().Position();
    for (const engine::Renderer* part : level._rifle->Owner().GetAllInChildren<engine::Renderer>(true)) {
        if (drawnOnly && !(part->Enabled() && part->Owner().IsActiveInScene())) continue;
        engine::Bounds box = part->GetBounds();
        box.extents += engine::Vec3(camera->nearClip);
        if (box.Contains(eye)) return true;
    }
    return false;
}

class LevelPlayTest : public StartSceneTest, public ::testing::WithParamInterface<int> {
protected:
    /// Lets the bot play until it has an outcome (at most kLevelFrameCap frames), calling
    /// `watch` after each frame.
    void Play(autoplay::AutoplayBot& bot, const std::function<void()>& watch) {
        for (int frame = 0; frame < kLevelFrameCap && bot.Finished().empty(); ++frame) {
            bot.Update();
            World().Frames(1);
            watch();
        }
        ASSERT_EQ(bot.Finished().size(), 1u) << "no outcome within the cap";
        EXPECT_EQ(bot.Finished().front().outcome, autoplay::Outcome::Won)
            << autoplay::FormatLevelLine(bot.Finished().front());
    }
};

// The bot wins the level; the win pays 50 into the progress record exactly when the delayed win
// step opens the reward panel, reports the mission as completed and advances the counter.
TEST_P(LevelPlayTest, BotWinsAndTheWinIsPaidAfterTheDelay) {
    const int number = GetParam();
    StartAt(World(), number);
    ASSERT_NE(CurrentRifleLevel(), nullptr) << "level " << number << " is not a sniper level";
    Leveling::PlayerDataController& player = *Leveling::PlayerDataController::Instance();
    const int moneyBefore = player.Money();
    autoplay::AutoplayBot bot(World().Input());

    std::optional<double> endedAt;
    std::optional<double> paidAt;
    float delayBeforeWin = 0;
    bool panelOpenWhenPaid = false;
    int completedWhenPaid = 0;
    for (int frame = 0; frame < kLevelFrameCap && bot.Finished().empty(); ++frame) {
        const int money = player.Money();
        bot.Update();
        World().Frames(1);
        RifleLevel* level = CurrentRifleLevel();
        if (!endedAt && level && level->IsLevelEnded()) {
            endedAt = World().Clock().gameTime;
            delayBeforeWin = level->_delayBeforeWin;
            EXPECT_EQ(player.Money(), moneyBefore) << "paid at the win, before the delay";
        }
        if (!paidAt && player.Money() != money) {
            paidAt = World().Clock().gameTime;
            EXPECT_EQ(player.Money() - money, RifleLevel::kWinMoney);
            panelOpenWhenPaid = IsOpen(Ui().levelRewardPanel);
            completedWhenPaid = CountContaining(engine::PublisherSdk::Get().Lines(), "mission_completed");
        }
    }

    ASSERT_EQ(bot.Finished().size(), 1u) << "no outcome within the cap";
    for (const Actor::GiantRobotEnemy* robot : World().Scene().FindAll<Actor::GiantRobotEnemy>(true)) {
        ASSERT_TRUE(robot->_healthBar);
        EXPECT_FALSE(robot->_healthBar->Owner().IsActiveInScene())
            << "an empty health bar floats over the wreck of " << robot->Owner().Name();
    }
    const autoplay::LevelStats& stats = bot.Finished().front();
    EXPECT_EQ(stats.outcome, autoplay::Outcome::Won) << autoplay::FormatLevelLine(stats);
    EXPECT_EQ(stats.level, number);
    EXPECT_GE(stats.shots, 1);
    ASSERT_TRUE(endedAt && paidAt);
    EXPECT_NEAR(*paidAt - *endedAt, delayBeforeWin, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(panelOpenWhenPaid) << "the money and the reward panel come in the same step";
    EXPECT_EQ(completedWhenPaid, 1);
    EXPECT_EQ(player.Money(), moneyBefore + RifleLevel::kWinMoney);
    EXPECT_NE(PlayerPrefs::GetString(Leveling::SaveLoadSystem::DataKey).find("\"Money\":50"),
              std::string::npos);

    const std::string started = "\"event\":\"mission_started\",\"level\":" + std::to_string(number);
    for (const auto& lines :
         {engine::PublisherSdk::Get().Lines(), FileLines(World().DataDir() / "analytics.jsonl")}) {
        EXPECT_EQ(CountContaining(lines, started), 1);
        EXPECT_EQ(CountContaining(lines, "\"event\":\"mission_completed\""), 1);
        EXPECT_EQ(CountContaining(lines, "\"event\":\"mission_failed\""), 0);
    }
    EXPECT_EQ(Data().currentLevel, number);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), number);

    // The bot takes the plain reward once it shows: the next level waits behind a fresh
    // tap-to-start screen.
    for (int frame = 0; frame < 60 * 10 && !IsOpen(Ui().tapToStartPanel); ++frame) {
        bot.Update();
        World().Frames(1);
    }
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
    EXPECT_EQ(Data().money, 250) << "200 at the first run and the plain level reward";
}

// A bot that holds its aim for someone watching (as in a window) keeps its crosshair on a
// walking robot through the hold and fires soon after every scope opening.
TEST_P(LevelPlayTest, WatchedBotFiresSoonAfterEveryScopeOpening) {
    StartAt(World(), GetParam());
    autoplay::AutoplayBot bot(World().Input(),
                              autoplay::BotSettings{.holdFrames = autoplay::kWatchedHoldFrames});
    int aiming = 0;
    int longest = 0;
    Play(bot, [&] {
        const RifleLevel* level = CurrentRifleLevel();
        aiming = level && level->_playerInput->IsEnabled() ? aiming + 1 : 0;
        longest = std::max(longest, aiming);
    });
    EXPECT_LT(longest, kAimFrameBudget) << "frames of aiming without a shot";
}

// Before each zoom the camera glides to the scope's eyepiece, which lies within the rifle: the
// rifle is not drawn from in there, where its lens and receiver would fill the screen.
TEST_P(LevelPlayTest, TheRifleIsNeverDrawnFromInside) {
    StartAt(World(), GetParam());
    autoplay::AutoplayBot bot(World().Input());
    int framesInside = 0;
    int framesDrawnInside = 0;
    Play(bot, [&] {
        const RifleLevel* level = CurrentRifleLevel();
        if (!level) return;
        if (CameraInsideTheRifle(*level, false)) ++framesInside;
        if (CameraInsideTheRifle(*level, true)) ++framesDrawnInside;
    });
    EXPECT_GT(framesInside, 0) << "the camera never reached the eyepiece";
    EXPECT_EQ(framesDrawnInside, 0);
    // Back at the rifle's view after the last shot, the rifle shows again.
    const RifleLevel& level = *CurrentRifleLevel();
    ASSERT_FALSE(CameraInsideTheRifle(level, false));
    for (const engine::Renderer* part : level._rifle->Owner().GetAllInChildren<engine::Renderer>(true))
        EXPECT_TRUE(part->Owner().IsActiveInScene()) << part->Owner().Name();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

class BotPanelTest : public StartSceneTest {
protected:
    /// Runs the bot until the condition holds (at most `frames` frames).
    bool BotUntil(autoplay::AutoplayBot& bot, const std::function<bool()>& done, int frames = 60 * 20) {
        for (int i = 0; i < frames && !done(); ++i) {
            bot.Update();
            World().Frames(1);
        }
        return done();
    }
};

// The panels as the bot meets them, whatever the level: it starts the level, records the
// outcome when the reward or the lose panel opens, takes the plain reward once it shows and
// restarts a lost level.
TEST_F(BotPanelTest, StartsRecordsTakesTheRewardAndRestarts) {
    Start();
    autoplay::AutoplayBot bot(World().Input());
    ASSERT_TRUE(BotUntil(bot, [&] { return !IsOpen(Ui().tapToStartPanel); }));
    ASSERT_TRUE(bot.Current().has_value());
    EXPECT_EQ(bot.Current()->level, 1);

    // Won, as the level controller ends it.
    World().Seconds(2);
    Ui().ShowLevelRewardPanel(3);
    const double opened = World().Clock().gameTime;
    ASSERT_TRUE(BotUntil(
        bot, [&] { return !bot.Finished().empty(); }, 5));
    EXPECT_EQ(bot.Finished()[0].outcome, autoplay::Outcome::Won);
    EXPECT_EQ(bot.Finished()[0].level, 1);
    EXPECT_NEAR(bot.Finished()[0].seconds, 2.0, 0.1);
    ASSERT_TRUE(BotUntil(bot, [&] { return IsOpen(Ui().tapToStartPanel); }));
    EXPECT_GE(World().Clock().gameTime - opened, 3.0) << "the plain button shows after the no-thanks delay";
    EXPECT_EQ(Data().money, 250) << "the plain reward was taken";
    EXPECT_EQ(LevelName(), "Level_02(Clone)");

    // Lost, as the game manager loses it.
    ASSERT_TRUE(BotUntil(bot, [&] { return !IsOpen(Ui().tapToStartPanel); }));
    EXPECT_EQ(bot.Current()->level, 2);
    GameManager::Instance()->OnEvent_GameLose();
    ASSERT_TRUE(BotUntil(bot, [&] { return bot.Finished().size() == 2; }));
    EXPECT_EQ(bot.Finished()[1].outcome, autoplay::Outcome::Lost);
    EXPECT_EQ(bot.Finished()[1].level, 2);
    ASSERT_TRUE(BotUntil(bot, [&] { return IsOpen(Ui().tapToStartPanel); }));
    EXPECT_EQ(LevelName(), "Level_02(Clone)");
    EXPECT_EQ(Data().currentLevel, 1);
}

/// What a played level leaves behind.
struct EndState {
    autoplay::LevelStats stats;
    std::vector<int> health;
    std::vector<engine::Vec3> positions;
};

EndState PlayFirstLevel(uint64_t seed) {
    GameTestWorld world(TestWorldOptions{.seed = seed});
    EndState end;
    StartAt(world, 1);
    autoplay::AutoplayBot bot(world.Input());
    const std::vector<autoplay::LevelStats> played = autoplay::PlayLevels(world.World(), bot, 1, 300);
    if (played.empty()) return end;
    end.stats = played.front();
    for (const Actor::Actor* actor : world.Scene().FindAll<Actor::Actor>(true)) {
        end.health.push_back(actor->Health());
        end.positions.push_back(actor->GetTransform().Position());
    }
    return end;
}

TEST(AutoplayDeterminismTest, SameSeedAndInputsEndTheSame) {
    const EndState first = PlayFirstLevel(77);
    const EndState second = PlayFirstLevel(77);
    ASSERT_FALSE(first.health.empty());
    EXPECT_NE(first.stats.outcome, autoplay::Outcome::Timeout);
    EXPECT_EQ(first.stats.shots, second.stats.shots);
    EXPECT_EQ(first.stats.endFrame, second.stats.endFrame);
    EXPECT_EQ(first.stats.seconds, second.stats.seconds);
    EXPECT_EQ(first.health, second.health);
    EXPECT_EQ(first.positions, second.positions);
}

}  // namespace
}  // namespace sniper::testing

namespace sniper::testing {
namespace {

/// The information lines of a run in which the bot wins the first level and the game goes on
/// until the first interstitial ad is due, with the trace switches of the rifle, the bullet and
/// the ads timer on or off.
std::vector<std::string> InfoLinesOfAPlayedLevel(bool tracing) {
    GameTestWorld world;
    Rifle::Debug::Channel().isDebug = tracing;
    Bullet::Debug::Channel().isDebug = tracing;
    AdsTimer::Debug::Channel().isDebug = tracing;
    std::vector<std::string> lines;
    StartAt(world, 1);
    autoplay::AutoplayBot bot(world.Input());
    const std::vector<autoplay::LevelStats> played = autoplay::PlayLevels(world.World(), bot, 1, 300);
    EXPECT_EQ(played.size(), 1u);
    const double adDue = MainData::Instance()->interStartDelay + 1;
    while (world.Clock().gameTime < adDue)
        world.Frames(1);
    for (const engine::CaptureSink::Line& line : world.Log().Lines()) {
        if (line.level == engine::LogLevel::Info) lines.push_back(line.text);
    }
    return lines;
}

// A normal run writes the lines the game means to tell (the analytics events, a panel without
// an animator) and no trace of its shots or its ad pacing; those come with their debug switches.
TEST(DebugLinesTest, ShotsAndAdPacingAreTracedOnlyWithTheirSwitchesOn) {
    for (const std::string& line : InfoLinesOfAPlayedLevel(false)) {
        const bool meant =
            line.rfind("Analytics: ", 0) == 0 || line.find(": No panel animator found") != std::string::npos;
        EXPECT_TRUE(meant) << line;
    }
    const std::vector<std::string> traced = InfoLinesOfAPlayedLevel(true);
    EXPECT_GT(CountContaining(traced, "Rifle: sniped "), 0);
    EXPECT_GT(CountContaining(traced, "Bullet: "), 0);
    EXPECT_EQ(CountContaining(traced, "AdsTimer: isRequestedInterstitialAd = false !!!!!!!!!!!!!!"), 1);
}

}  // namespace
}  // namespace sniper::testing
