// The upgrade shop played as a player would: money earned by winning the first level with the
// bot, the shop opened from the tap-to-start screen, upgrades bought by tapping, and what the
// screen, the game and the store file on disk say afterwards.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay/autoplay_bot.h"
#include "engine/storage/data_folder_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/persistence/player_prefs.h"
#include "game/ui/button_outlook.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

/// What the sqlite3 client prints for `sql` on the store file; nullopt when the client is missing.
std::optional<std::string> QueryStoreFile(const std::filesystem::path& file, const std::string& sql) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command = "sqlite3 -readonly '" + file.string() + "' \"" + sql + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()))
        out += chunk.data();
    return out;
}

class UpgradesShopTest : public StartSceneTest {
protected:
    /// The bot plays the first level, wins it and takes the plain reward.
    void WinTheFirstLevelWithTheBot() {
        autoplay::AutoplayBot bot(World().Input());
        for (int frame = 0; frame < 60 * 180; ++frame) {
            if (!bot.Finished().empty() && IsOpen(Ui().tapToStartPanel)) break;
            bot.Update();
            World().Frames(1);
        }
        ASSERT_EQ(bot.Finished().size(), 1u);
        ASSERT_EQ(bot.Finished().front().outcome, autoplay::Outcome::Won);
        ASSERT_GT(bot.Finished().front().shots, 0);
        ASSERT_TRUE(IsOpen(Ui().tapToStartPanel));
        World().Frames(30);
    }

    std::string TextOf(std::string_view name) {
        engine::SceneObject* object = World().Scene().FindObject(name);
        engine::Text* text = object ? object->Get<engine::Text>() : nullptr;
        return text ? text->text : std::string("<no text " + std::string(name) + ">");
    }

    /// Runs frames until the shop's gliding balance shows `shown`.
    bool BalanceShows(const std::string& shown) {
        return RunUntil([&] { return TextOf("UpgradesMoneyText") == shown; }, 5);
    }

    ButtonOutlook& Outlook(std::string_view button) {
        return *World().Scene().FindObject(button)->Get<ButtonOutlook>();
    }
};

TEST_F(UpgradesShopTest, MoneyFromAWonLevelBuysUpgradesByTapping) {
    Start();
    WinTheFirstLevelWithTheBot();
    ASSERT_EQ(Data().money, 250) << "the first-run 200 and the level's 50";

    ASSERT_TRUE(World().Click("UpgradesButton"));
    World().Frames(30);
    ASSERT_TRUE(IsVisible(Ui().upgradesPanel));
    EXPECT_TRUE(BalanceShows("250"));
    EXPECT_EQ(TextOf("AmountUpgradeCostText"), "100");
    EXPECT_EQ(TextOf("AmountUpgradeLevelText"), "LEVEL 1");
    EXPECT_EQ(Outlook("AmountUpgradeButton").currentOutlookId, 0) << "affordable";

    ASSERT_TRUE(World().Click("AmountUpgradeButton"));
    World().Frames(2);
    EXPECT_EQ(Data().money, 150);
    EXPECT_EQ(Data().netUpgradeLevel, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("netUpgradeLevel", -1), 1);
    EXPECT_EQ(std::stod(PlayerPrefs::GetString("money", "0")), 150);
    EXPECT_EQ(TextOf("AmountUpgradeCostText"), "220");
    EXPECT_EQ(TextOf("AmountUpgradeLevelText"), "LEVEL 2");
    EXPECT_TRUE(BalanceShows("150"));

    ASSERT_TRUE(World().Click("MoveUpgradeButton"));
    World().Frames(2);
    EXPECT_EQ(Data().speedUpgradeLevel, 1);
    EXPECT_EQ(Data().money, 50);
    EXPECT_TRUE(BalanceShows("50"));
    // 220 is out of reach now: the button turns grey, and a tap on it buys nothing.
    EXPECT_EQ(Outlook("AmountUpgradeButton").currentOutlookId, 1);
    EXPECT_FALSE(Outlook("AmountUpgradeButton").Owner().Get<engine::Button>()->interactable);
    World().Click("AmountUpgradeButton");
    World().Frames(2);
    EXPECT_EQ(Data().netUpgradeLevel, 1);
    EXPECT_EQ(Data().money, 50);

    ASSERT_TRUE(World().Click("UpgradesCloseButton"));
    World().Frames(30);
    EXPECT_FALSE(IsVisible(Ui().upgradesPanel));
    ASSERT_TRUE(World().Click("TapToPlayButton")) << "the shop left the tap-to-start area covered";
    EXPECT_FALSE(IsOpen(Ui().tapToStartPanel));

    const std::filesystem::path file = World().DataDir() / engine::kPreferencesFile;
    const auto stored =
        QueryStoreFile(file,
                       "SELECT key || '=' || value FROM prefs WHERE key IN ('netUpgradeLevel', "
                       "'speedUpgradeLevel', 'money') ORDER BY key");
    if (!stored) GTEST_SKIP() << "the sqlite3 client is missing: the store file on disk was not read";
    EXPECT_EQ(*stored, "money=50\nnetUpgradeLevel=1\nspeedUpgradeLevel=1\n");
}

// While the shop is open it covers the tap-to-start screen: a tap beside its card, in a corner of
// the screen, does not start the level underneath.
TEST_F(UpgradesShopTest, TheOpenShopKeepsTapsFromTheLevel) {
    Start();
    ASSERT_TRUE(World().Click("UpgradesButton"));
    World().Frames(30);
    World().Input().Tap({10, 10});
    World().Frames(5);
    EXPECT_EQ(Data().gameState, MainData::GameState::TapToStartWindow);
    EXPECT_TRUE(IsOpen(Ui().upgradesPanel));
}

}  // namespace
}  // namespace sniper::testing
