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
#include "engine/services/publisher_sdk.h"
#include "engine/storage/preferences.h"
#include "game/actors/actor.h"
#include "game/combat/rifle_level.h"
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

class LevelPlayTest : public StartSceneTest, public ::testing::WithParamInterface<int> {};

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
