/*
 * Runs UpgradeSystem on the start scene's own upgrades panel and checks that money, levels, saved
 * values and button looks agree. A click goes from the button's onClick to the system, which
 * checks the limit and the price before it changes MainData and PlayerPrefs. Money and levels can
 * be read straight after a click, while texts and looks catch up in later frames, so tests run
 * frames before reading those. The usual order is Prepare, Open, click, often in a loop over one
 * table that ties each upgrade to its data fields and widgets.
 */
#include "game/economy/upgrade_system.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/scene.h"
#include "engine/services/haptics.h"
#include "game/persistence/player_prefs.h"
#include "game/ui/button_outlook.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

using UpgradeType = UpgradeSystem::UpgradeType;

// Expected values of ButtonOutlook::currentOutlookId. They must agree with the order of the three
// looks in the start scene's content.
constexpr int kAffordable = 0;
constexpr int kTooExpensive = 1;
constexpr int kMaxed = 2;

// The start scene's upgrades panel with the looks that content gives its three buttons (text 0
// the price, text 1 the level), and the scene's upgrade system beside the managers.
class UpgradeSystemTest : public StartSceneTest {
protected:
    // One upgrade's data and widgets. The member pointers let one loop read and write the level
    // fields of all three upgrades; the widget pointers stay null until Bind fills them.
    struct Upgrade {
        UpgradeType type;
        const char* key;
        int32_t MainData::*level;
        int32_t MainData::*maxLevel;
        engine::Button* button = nullptr;
        engine::Text* cost = nullptr;
        engine::Text* levelText = nullptr;
        ButtonOutlook* outlook = nullptr;
    };

    void SetUp() override {
        Start();
        auto& panel = Ui().upgradesPanel;
        // The index ties the panel's names to the system's: amount is Net, move is Speed and
        // earnings is Earning. The order must match the upgrades table below.
        Bind(upgrades[0], *panel.amountUpgradeButton, *panel.amountUpgradeCostText,
             *panel.amountUpgradeLevelText);
        Bind(upgrades[1], *panel.moveUpgradeButton, *panel.moveUpgradeCostText, *panel.moveUpgradeLevelText);
        Bind(upgrades[2], *panel.earningsUpgradeButton, *panel.earningsUpgradeCostText,
             *panel.earningsUpgradeLevelText);
        system = UpgradeSystem::Instance();
        ASSERT_NE(system, nullptr) << "the start scene has no upgrade system";
    }

    // A failed assertion leaves just this function, so SetUp carries on with the next button;
    // GoogleTest then skips the test body because SetUp had a fatal failure.
    static void Bind(Upgrade& upgrade, engine::Button& button, engine::Text& cost, engine::Text& level) {
        upgrade.button = &button;
        upgrade.cost = &cost;
        upgrade.levelText = &level;
        upgrade.outlook = button.Owner().Get<ButtonOutlook>();
        ASSERT_NE(upgrade.outlook, nullptr) << button.Owner().Name() << " has no looks";
        ASSERT_EQ(upgrade.outlook->outlooks.size(), 3u);
    }

    // Gives all three upgrades the same level and limit. It writes the MainData fields directly
    // and leaves PlayerPrefs alone, which is why a test can take a stored key as proof of a
    // purchase. Call it before Open, so that the looks read after opening come from these values.
    void Prepare(double money, int32_t level, int32_t maxLevel) {
        Data().money = money;
        for (Upgrade& upgrade : upgrades) {
            Data().*upgrade.level = level;
            Data().*upgrade.maxLevel = maxLevel;
        }
    }
    /// Opens the panel and runs the frames in which the looks catch up.
    void Open() {
        system->ShowPanel();
        World().Frames(2);
    }
    int Medium() { return engine::Haptics::Get().MediumCount(); }

    // The keys are the names under which PlayerPrefs stores the levels. The order is also the one
    // expected of the system's buttonOutlooks.
    std::array<Upgrade, 3> upgrades{{
        {UpgradeType::Net, "netUpgradeLevel", &MainData::netUpgradeLevel, &MainData::maxNetUpgradeLevel},
        {UpgradeType::Speed, "speedUpgradeLevel", &MainData::speedUpgradeLevel,
         &MainData::maxSpeedUpgradeLevel},
        {UpgradeType::Earning, "earningUpgradeLevel", &MainData::earningUpgradeLevel,
         &MainData::maxEarningUpgradeLevel},
    }};
    UpgradeSystem* system = nullptr;
};

TEST_F(UpgradeSystemTest, SetUpBindsThePanelButtonsAndTheEventOpensThePanel) {
    EXPECT_EQ(UpgradeSystem::Instance(), system);
    EXPECT_EQ(system->netUpgradeButton.Get(), upgrades[0].button);
    EXPECT_EQ(system->speedUpgradeButton.Get(), upgrades[1].button);
    EXPECT_EQ(system->earningUpgradeButton.Get(), upgrades[2].button);
    ASSERT_FALSE(IsOpen(Ui().upgradesPanel));

    Open();
    EXPECT_TRUE(IsOpen(Ui().upgradesPanel));
    // Checked before the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ(system->buttonOutlooks.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(system->buttonOutlooks[i].Get(), upgrades[i].outlook);
    system->HidePanel();
    EXPECT_FALSE(IsOpen(Ui().upgradesPanel));
    EXPECT_FALSE(system->isPanelOpened);
}

TEST_F(UpgradeSystemTest, EachPurchaseCostsMoreAndTheButtonShowsTheNextPrice) {
    // Prices of levels 0 to 5: 100, 220, 360, 520, 700, then 900 for the sixth.
    const double prices[] = {100, 220, 360, 520, 700};
    // The step between prices grows by 20 a level: 120, 140, 160, 180, then 200. Five purchases
    // cost 1900 in all, and the sixth price is 700 + 200 = 900. The limit of 20 is far enough away
    // not to interfere.
    Prepare(10000, 0, 20);
    Open();
    double money = 10000;
    for (double price : prices) {
        // Raise runs the click handlers at once, without a frame, so the money is compared right
        // after it.
        upgrades[0].button->onClick.Raise();
        money -= price;
        EXPECT_DOUBLE_EQ(Data().money, money) << "price " << price;
    }
    // Lets the texts catch up with the last purchase. The label names the level on offer, so a
    // stored level of 5 reads "LEVEL 6".
    World().Frames(1);
    EXPECT_EQ(Data().netUpgradeLevel, 5);
    EXPECT_EQ(upgrades[0].cost->text, "900");
    EXPECT_EQ(upgrades[0].levelText->text, "LEVEL 6");
    EXPECT_EQ(Data().speedUpgradeLevel, 0) << "only the clicked upgrade rises";
}

TEST_F(UpgradeSystemTest, APurchaseStoresTheLevelUnderItsKeyAndGivesTheHaptic) {
    Prepare(1000, 0, 20);
    Open();
    // The clicks below go through the screen and not through onClick, so the panel has to be
    // visible before they can hit a button.
    ASSERT_TRUE(RunUntil([&] { return IsVisible(Ui().upgradesPanel); }, 3));
    double money = 1000;
    for (Upgrade& upgrade : upgrades) {
        SCOPED_TRACE(upgrade.key);
        const int medium = Medium();
        EXPECT_TRUE(World().Click(upgrade.button->Owner().Name())) << "something covers the button";
        // Each upgrade starts at level 0 and costs 100, all from the same money: 900, 800, then
        // 700 remain.
        money -= 100;
        EXPECT_DOUBLE_EQ(Data().money, money);
        EXPECT_EQ(Data().*upgrade.level, 1);
        // The default of -1 tells a missing key from a stored level.
        EXPECT_EQ(PlayerPrefs::GetInt(upgrade.key, -1), 1);
        EXPECT_EQ(system->lastBuyedUpgrade, upgrade.type);
        EXPECT_EQ(Medium(), medium + 1);
    }
    EXPECT_EQ(PlayerPrefs::GetString("money", ""), "700");
}

TEST_F(UpgradeSystemTest, TooLittleMoneyShowsThePriceButRefusesThePurchase) {
    // One short of 220, the price at level 1, so the test sits right at the edge of the price
    // check.
    Prepare(219, 1, 20);
    Open();
    for (Upgrade& upgrade : upgrades) {
        SCOPED_TRACE(upgrade.key);
        EXPECT_EQ(upgrade.outlook->currentOutlookId, kTooExpensive);
        EXPECT_FALSE(upgrade.button->interactable);
        EXPECT_EQ(upgrade.cost->text, "220");
        EXPECT_EQ(upgrade.levelText->text, "LEVEL 2");
        const int medium = Medium();
        upgrade.button->onClick.Raise();  // past the look: the purchase checks for itself
        EXPECT_DOUBLE_EQ(Data().money, 219);
        EXPECT_EQ(Data().*upgrade.level, 1);
        EXPECT_FALSE(PlayerPrefs::HasKey(upgrade.key));
        EXPECT_EQ(Medium(), medium);
    }
    Data().AddMoney(1);
    World().Frames(1);
    EXPECT_EQ(upgrades[0].outlook->currentOutlookId, kAffordable) << "money equal to the price is enough";
    EXPECT_TRUE(upgrades[0].button->interactable);
}

TEST_F(UpgradeSystemTest, TheHighestLevelIsNeverReached) {
    // An upgrade is maxed once its level plus one reaches the limit. With a limit of 3, level 1
    // can still be bought up to 2, and at level 2 the button reads "MAX 3".
    Prepare(10000, 0, 3);
    Open();
    upgrades[0].button->onClick.Raise();
    World().Frames(2);
    EXPECT_EQ(upgrades[0].outlook->currentOutlookId, kAffordable);
    EXPECT_EQ(upgrades[0].levelText->text, "LEVEL 2");
    upgrades[0].button->onClick.Raise();
    World().Frames(2);
    EXPECT_EQ(Data().netUpgradeLevel, 2);
    EXPECT_EQ(upgrades[0].outlook->currentOutlookId, kMaxed);
    EXPECT_EQ(upgrades[0].levelText->text, "MAX 3");
    EXPECT_FALSE(upgrades[0].cost->Owner().ActiveSelf());

    const double money = Data().money;
    // Raised directly, the click tests the purchase's own limit check. Money cannot be the reason
    // for the refusal: 10000 - 100 - 220 leaves 9680.
    upgrades[0].button->onClick.Raise();
    EXPECT_EQ(Data().netUpgradeLevel, 2);
    EXPECT_DOUBLE_EQ(Data().money, money);
}

TEST_F(UpgradeSystemTest, AHighestLevelOfZeroOrOneIsMaxedFromTheStart) {
    // Level 0 plus one already reaches either limit. The label prints the limit as it stands, so a
    // limit of 0 reads "MAX 0".
    for (int32_t maxLevel : {0, 1}) {
        SCOPED_TRACE(maxLevel);
        Prepare(10000, 0, maxLevel);
        Open();
        for (Upgrade& upgrade : upgrades) {
            EXPECT_EQ(upgrade.outlook->currentOutlookId, kMaxed);
            EXPECT_EQ(upgrade.levelText->text, "MAX " + std::to_string(maxLevel));
            upgrade.button->onClick.Raise();
            EXPECT_EQ(Data().*upgrade.level, 0);
        }
        EXPECT_DOUBLE_EQ(Data().money, 10000);
    }
}

TEST_F(UpgradeSystemTest, LooksStandStillWhileThePanelIsClosed) {
    Prepare(1000, 0, 20);
    Open();
    ASSERT_EQ(upgrades[0].outlook->currentOutlookId, kAffordable);
    // Closes the panel behind the system's back. isPanelOpened stays set, so the looks go on
    // following the money: 1000 - 950 leaves 50, less than the price of 100.
    Ui().HideUpgradePanel(true);
    World().Frames(1);
    EXPECT_TRUE(system->isPanelOpened) << "only HidePanel closes it for the upgrade system";
    Data().AddMoney(-950);
    World().Frames(1);
    EXPECT_EQ(upgrades[0].outlook->currentOutlookId, kTooExpensive);

    system->HidePanel();
    // Back at 1000 the upgrade could be paid for again, so a look that still says too expensive
    // proves that updates stopped with HidePanel.
    Data().AddMoney(950);
    World().Frames(2);
    EXPECT_EQ(upgrades[0].outlook->currentOutlookId, kTooExpensive);
}

// SetUp's system came first and keeps the instance; the later one logs the reason and is gone
// after one frame.
TEST_F(UpgradeSystemTest, ASecondUpgradeSystemRemovesItsOwnObject) {
    engine::SceneObject& second = World().Scene().CreateObject("SpareUpgrades");
    second.Add<UpgradeSystem>();
    World().Frames(1);
    EXPECT_TRUE(World().Log().Contains("Destroying SpareUpgrades, caused by one singleton instance"));
    EXPECT_EQ(World().Scene().FindObject("SpareUpgrades"), nullptr);
    EXPECT_EQ(UpgradeSystem::Instance(), system);
}

// The trace comes out in white although debugColor is set to red, so the colour is not taken from
// that field. The panel is not opened here: the handler traces the click regardless.
TEST_F(UpgradeSystemTest, ItsOwnSwitchTracesTheClicksInWhite) {
    system->isDebug = true;
    system->debugColor = engine::Color::Red;
    upgrades[1].button->onClick.Raise();
    EXPECT_TRUE(World().Log().Contains("<color=#ffffff>UpgradeSystem: OnClick_UpgradeButton Speed</color>"));
}

}  // namespace
}  // namespace sniper::testing
