/*
 * Drives the money and damage-upgrade record through a real scene and checks what reaches the
 * texts, the accessors and the stored preferences. Screen wires a controller to an upgrade button
 * and a money-text writer, and a TestWorld given a data directory leaves its storage there for a
 * second world to reopen. A click goes from the button's onClick to the controller and comes back
 * as new texts, an OnDataChanged call and a saved record. The button has to be assigned to the
 * controller before the first frame, after which the tests read the texts.
 */
#include "game/persistence/player_data_controller.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/data/record_json.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/damage_upgrade_ui.h"
#include "game/persistence/player_prefs.h"
#include "game/persistence/save_load_system.h"
#include "tests/game/persistence/damage_upgrade_fixture.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using Leveling::DamageUpgradeUI;
using Leveling::PlayerData;
using Leveling::PlayerDataController;
using Leveling::SaveLoadSystem;

// The exact text a default record serializes to. Key order and spacing count, because the tests
// compare whole strings.
constexpr const char* kNewRecord =
    R"({"PlayerStats":{"DamageStat":{"Damage":1,"Level":1}},"RifleSkinManager":{"_skins":[]},"Money":0})";

// The status panel's money text and the upgrade button as the scene has them.
struct Screen {
    explicit Screen(engine::Scene& scene) {
        ui = &MakeDamageUpgradeButton(scene);
        auto& holder = scene.CreateObject("PlayerDataController");
        controller = &holder.Add<PlayerDataController>();
        controller->_damageUpgradeUI = ui;
        // The writer captures this Screen by pointer and is set through a static call, so the
        // Screen has to stay alive and in place while money can still change.
        PlayerDataController::SetMoneyTextWriter([this](const std::string& text) { moneyText = text; });
    }
    bool Clickable() const { return ui->_buy->interactable; }
    bool ArrowShown() const { return ui->_arrow->Owner().ActiveSelf(); }
    const std::string& LevelText() const { return ui->_level->text; }
    const std::string& CostText() const { return ui->_cost->text; }
    void Click() { ui->_buy->onClick.Raise(); }

    DamageUpgradeUI* ui;
    PlayerDataController* controller;
    // Differs from every amount, so an expected "0" proves that the writer was called.
    std::string moneyText = "unset";
};

TEST(PlayerDataTest, NewRecordHasItsFixedText) {
    PlayerData data;
    EXPECT_EQ(engine::ToRecordJson(data), kNewRecord);
}

class PlayerDataControllerTest : public ::testing::Test {
protected:
    // Declared before screen, which needs the scene when it is constructed and, as members go in
    // reverse order, is destroyed first.
    TestWorld tw;
    Screen screen{tw.Scene()};
};

TEST_F(PlayerDataControllerTest, FirstRunShowsNoMoneyAndALockedFirstUpgrade) {
    tw.Frames(1);
    EXPECT_EQ(screen.moneyText, "0");
    EXPECT_EQ(screen.CostText(), "200");
    EXPECT_EQ(screen.LevelText(), "LVL 1");
    EXPECT_FALSE(screen.Clickable());
    EXPECT_FALSE(screen.ArrowShown());
    EXPECT_EQ(screen.controller->Damage(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveLoadSystem::DataKey)) << "loading saves nothing";
}

TEST_F(PlayerDataControllerTest, FourWinsBuyOneUpgrade) {
    tw.Frames(1);
    int changes = 0;
    screen.controller->OnDataChanged.Add(&changes, [&] { ++changes; });
    // Four times 50 is exactly the first price of 200, so this also checks that a balance equal to
    // the price is enough.
    for (int i = 0; i < 4; ++i)
        screen.controller->AddMoney(50);
    EXPECT_EQ(changes, 0) << "AddMoney raises nothing";
    EXPECT_EQ(screen.moneyText, "200");
    EXPECT_TRUE(screen.Clickable());
    EXPECT_TRUE(screen.ArrowShown());

    screen.Click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen.controller->Money(), 0);
    EXPECT_EQ(screen.controller->Damage(), 2);
    EXPECT_EQ(screen.moneyText, "0");
    EXPECT_EQ(screen.LevelText(), "LVL 2");
    EXPECT_EQ(screen.CostText(), "400");
    EXPECT_FALSE(screen.Clickable());
    // Read straight after the click with no frame in between, so the purchase itself has to save.
    EXPECT_EQ(
        PlayerPrefs::GetString(SaveLoadSystem::DataKey),
        R"({"PlayerStats":{"DamageStat":{"Damage":2,"Level":2}},"RifleSkinManager":{"_skins":[]},"Money":0})");
}

TEST_F(PlayerDataControllerTest, UpgradeCalledWithoutTheMoneyStillPays) {
    tw.Frames(1);
    // IncreaseDamage does not check the balance: the first call takes 200 and the second 400, so 0
    // falls to -600 while damage rises from 1 to 3.
    screen.controller->IncreaseDamage();
    screen.controller->IncreaseDamage();
    EXPECT_EQ(screen.controller->Money(), -600);
    EXPECT_EQ(screen.controller->Damage(), 3);
    EXPECT_EQ(screen.CostText(), "600");
}

TEST(PlayerDataControllerRunsTest, ProgressComesBackInTheNextRun) {
    TempDir dir;
    {
        TestWorld tw({.dataDir = dir.Path()});
        Screen screen(tw.Scene());
        tw.Frames(1);
        // 450 less the first price of 200 leaves 250, which is below the next price of 400; that
        // is why the button is locked after the reload.
        screen.controller->AddMoney(450);
        screen.controller->IncreaseDamage();
    }
    TestWorld tw({.dataDir = dir.Path()});
    Screen screen(tw.Scene());
    EXPECT_EQ(screen.controller->Money(), 250) << "read before the first frame: the stored record";
    tw.Frames(1);
    EXPECT_EQ(screen.controller->Damage(), 2);
    EXPECT_EQ(screen.moneyText, "250");
    EXPECT_EQ(screen.CostText(), "400");
    EXPECT_FALSE(screen.Clickable());
}

TEST(PlayerDataControllerRunsTest, UnreadableStoredRecordIsKeptAsideAndANewOneStarts) {
    // Only the first text is broken JSON. The other three parse but are no record: a string where
    // Money needs a number, an array, and null.
    const char* damaged[] = {R"({"PlayerStats":{"DamageStat":{"Dam)", R"({"Money":"lots"})", "[1,2]", "null"};
    for (const char* text : damaged) {
        TestWorld tw;
        PlayerPrefs::SetString(SaveLoadSystem::DataKey, text);
        Screen screen(tw.Scene());
        tw.Frames(1);
        EXPECT_EQ(screen.controller->Money(), 0) << text;
        EXPECT_EQ(screen.LevelText(), "LVL 1");
        EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::CorruptDataKey), text);
        EXPECT_TRUE(tw.Log().Contains("Player_Data", engine::LogLevel::Error)) << text;
        // Adding nothing still saves, which puts a new record under the main key and must not
        // touch the backup.
        screen.controller->AddMoney(0);
        EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::DataKey), kNewRecord);
        EXPECT_EQ(PlayerPrefs::GetString(SaveLoadSystem::CorruptDataKey), text) << "the bad text stays aside";
    }
}

TEST(PlayerDataControllerRunsTest, SecondControllerRemovesItsOwnObject) {
    TestWorld tw;
    auto& first = tw.Scene().CreateObject("First").Add<PlayerDataController>();
    // The Ref reads as false once its object is destroyed, where a plain pointer would dangle
    // after the frame.
    engine::Ref<engine::SceneObject> secondObject = &tw.Scene().CreateObject("Second");
    secondObject->Add<PlayerDataController>();
    tw.Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(PlayerDataController::Instance(), &first);
}

TEST(PlayerDataControllerRunsTest, InstanceIsFoundWhenAskedBeforeItsCreationRecordedIt) {
    TestWorld tw;
    EXPECT_EQ(PlayerDataController::Instance(), nullptr);
    auto& controller = tw.Scene().CreateObject("Controller").Add<PlayerDataController>();
    // No frame has run since the controller was added, so Instance cannot depend on one having
    // passed.
    EXPECT_EQ(PlayerDataController::Instance(), &controller);
}

// A child process changes the money and is killed at once; the next run must see the change.
TEST(PlayerDataControllerRunsTest, MoneyChangeSurvivesAKilledProcess) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The world is built after the fork, so the child opens the directory itself and the
        // parent holds no engine state yet.
        TestWorld tw({.dataDir = dir.Path()});
        auto& controller = tw.Scene().CreateObject("Controller").Add<PlayerDataController>();
        tw.Frames(1);
        controller.AddMoney(50);
        CacheUtil::Set("money", 250.5);
        // SIGKILL cannot be caught, so no destructor or exit handler runs and only what was
        // already written can reach the next run.
        raise(SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child got as far as the signal; an early exit or a failed start would make
    // the checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    TestWorld tw({.dataDir = dir.Path()});
    auto& controller = tw.Scene().CreateObject("Controller").Add<PlayerDataController>();
    tw.Frames(1);
    EXPECT_EQ(controller.Money(), 50);
    // The default of 200.0 differs from the stored 250.5, so a lost value would show.
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 250.5);
}

}  // namespace
}  // namespace sniper::testing
