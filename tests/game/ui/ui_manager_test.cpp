/*
 * Drives the UI manager inside the loaded start scene and checks what its panels, buttons, log
 * lines and stored level counter show afterwards. Each test calls Start() first, because Ui() and
 * Data() are used straight after it. Delays and fills run on the world's game clock, so a test
 * moves time on with Frames or Seconds, and a check made without either proves that the change
 * happened inside the call itself.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/persistence/player_prefs.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class UIManagerTest : public StartSceneTest {};

// The counter is zero-based before the call, so 2 stands for the third level: the title reads
// LEVEL 3 and the counter then moves to 3. The fallback of -1 tells a counter that was never
// stored from a stored one.
TEST_F(UIManagerTest, RewardPanelAfterLevelThreeAdvancesTheCounter) {
    Start();
    Data().currentLevel = 2;
    Ui().ShowLevelRewardPanel(3);
    const auto& reward = Ui().levelRewardPanel;
    EXPECT_TRUE(IsOpen(reward));
    EXPECT_EQ(reward.levelRewardTitleText->text, "LEVEL 3");
    EXPECT_EQ(reward.levelRewardMoneyText->text, "50");
    EXPECT_EQ(Data().currentLevel, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 3);
    EXPECT_FALSE(reward.levelRewardButton->Owner().ActiveSelf());
    EXPECT_TRUE(reward.levelRewardX3Button->Owner().ActiveSelf());
}

TEST_F(UIManagerTest, PlainRewardButtonWaitsForTheNoThanksDelay) {
    struct Case {
        float delay;
        double before;
        double after;
    };
    // The checks sit just before and just after the delay. The loops below may overshoot by up to
    // one frame, about 0.017 s, so 2.9 ends near 2.917 at the latest and stays under 3, and 0.45
    // ends near 0.467, under 0.5.
    const Case cases[] = {{3, 2.9, 3.05}, {0.5, 0.45, 0.55}};
    Start();
    for (const Case& c : cases) {
        Ui().ShowLevelRewardPanel(c.delay);
        const double opened = World().Clock().gameTime;
        auto& button = Ui().levelRewardPanel.levelRewardButton->Owner();
        while (World().Clock().gameTime - opened < c.before)
            World().Frames(1);
        EXPECT_FALSE(button.ActiveSelf()) << c.delay;
        while (World().Clock().gameTime - opened < c.after)
            World().Frames(1);
        EXPECT_TRUE(button.ActiveSelf()) << c.delay;
        Ui().HideLevelRewardPanel(true);
    }
}

// Closing the panel does not cancel the delayed step: it fires after 3 s and leaves the plain
// button active on the closed panel. Opening the panel therefore has to hide the button again, or
// it would show without any delay.
TEST_F(UIManagerTest, ReopeningTheRewardPanelHidesThePlainButtonFirst) {
    Start();
    Ui().ShowLevelRewardPanel(3);
    Ui().HideLevelRewardPanel(true);
    World().Seconds(3.2);
    auto& button = Ui().levelRewardPanel.levelRewardButton->Owner();
    EXPECT_TRUE(button.ActiveSelf()) << "the delayed step ran on the closed panel";
    Ui().ShowLevelRewardPanel(3);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(UIManagerTest, StatusPanelOpensAndClosesInstantlyAndSetsItsAreas) {
    struct Case {
        bool enabled, settings, money, health, progress;
    };
    // The area flags are independent of the panel flag: the first row turns the money area on
    // while the panel itself is closed. ActiveSelf reads an area's own switch, so it can be true
    // there.
    const Case cases[] = {
        {false, false, true, false, false},
        {true, true, true, true, false},
        {true, true, true, false, true},
        {true, false, false, false, false},
    };
    Start();
    for (const Case& c : cases) {
        Ui().SetPlayerStatsPanel(c.enabled, c.settings, c.money, c.health, c.progress);
        const auto& status = Ui().playerStatusPanel;
        EXPECT_EQ(IsVisible(status), c.enabled) << "no animation: the change shows at once";
        EXPECT_EQ(status.settingsArea->ActiveSelf(), c.settings);
        EXPECT_EQ(status.moneyArea->ActiveSelf(), c.money);
        EXPECT_EQ(status.healthArea->ActiveSelf(), c.health);
        EXPECT_EQ(status.progressArea->ActiveSelf(), c.progress);
    }
}

TEST_F(UIManagerTest, TwoProgressUpdatesInARowRunOneFill) {
    Start();
    engine::Image& fill = *Ui().playerStatusPanel.progressFill;
    // From an empty bar, one step of fill + (1 - fill) * frameTime gives exactly frameTime, about
    // 0.0167 at 60 frames a second. Two steps would give about 0.0331.
    fill.SetFillAmount(0);
    Ui().UpdateProgress();
    Ui().UpdateProgress();
    const float step = World().Clock().frameTime;
    EXPECT_FLOAT_EQ(fill.FillAmount(), step) << "one fill step ran, not two";

    // Called between frames, the fill's next step comes at the end of the frame after next.
    World().Frames(1);
    float previous = fill.FillAmount();
    for (int i = 0; i < 5; ++i) {
        World().Frames(1);
        // Each frame closes the same share of the gap still left. A second fill running alongside
        // would take two steps in a frame and break this equality.
        EXPECT_FLOAT_EQ(fill.FillAmount(), previous + (1 - previous) * step);
        previous = fill.FillAmount();
    }
}

TEST_F(UIManagerTest, ProgressFillStopsJustShortOfFull) {
    Start();
    engine::Image& fill = *Ui().playerStatusPanel.progressFill;
    fill.SetFillAmount(0.5f);
    Ui().UpdateProgress();
    // The gap shrinks by a sixtieth per frame, so from 0.5 it drops under 0.01 after about 233
    // frames, or 3.9 s. Eight seconds leave ample room for the fill to end by itself.
    World().Seconds(8);
    const float filled = fill.FillAmount();
    EXPECT_GT(filled, 0.99f);
    EXPECT_LT(filled, 1.0f);
    World().Seconds(1);
    // The comparison is exact on purpose: a fill that was still running would keep raising the
    // amount by a tiny step every frame.
    EXPECT_EQ(fill.FillAmount(), filled) << "the fill has ended";
}

TEST_F(UIManagerTest, GameOverAlsoClosesTheUpgradesPanel) {
    Start();
    Ui().ShowUpgradePanel();
    EXPECT_TRUE(IsOpen(Ui().upgradesPanel));
    Ui().ShowGameOverPanel();
    EXPECT_TRUE(IsOpen(Ui().levelLosePanel));
    EXPECT_FALSE(IsOpen(Ui().upgradesPanel));
    Ui().HideGameOverPanel();
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
}

TEST_F(UIManagerTest, RewardPanelClosesTheUpgradesPanelInstantly) {
    Start();
    Ui().ShowUpgradePanel();
    // Half a second of frames passes with the upgrades panel open before the reward panel replaces
    // it. One frame later it must be neither open nor visible, so a closing animation spread over
    // several frames would fail here.
    World().Frames(30);
    Ui().ShowLevelRewardPanel(3);
    World().Frames(1);
    EXPECT_FALSE(IsOpen(Ui().upgradesPanel));
    EXPECT_FALSE(IsVisible(Ui().upgradesPanel));
}

TEST_F(UIManagerTest, BlinkDamagePlaysTheBlinkFromItsStart) {
    Start();
    auto* animator = Ui().playerStatusPanel.playerDamageImage->Get<engine::Animator>();
    // Stops the test here when the image has no animator, since the checks below dereference it.
    ASSERT_NE(animator, nullptr);
    Ui().BlinkDamage();
    World().Frames(1);
    EXPECT_TRUE(animator->IsInState("Blink"));
    EXPECT_GT(Ui().playerStatusPanel.playerDamageImage->color.a, 0.4f);
    // The blink is a single pass: within a second the animator is back in Idle and the image is
    // fully transparent again.
    World().Seconds(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(Ui().playerStatusPanel.playerDamageImage->color.a, 0);
}

TEST_F(UIManagerTest, FlipToggleSetsOnlyRealToggles) {
    Start();
    auto& holder = World().Scene().CreateObject("Switch");
    auto& toggle = holder.Add<engine::Toggle>();
    // Both values are set in turn, so whichever state the toggle starts in, one of the two calls
    // has to change it.
    UIManager::FlipToggle(&holder, false);
    EXPECT_FALSE(toggle.IsOn());
    UIManager::FlipToggle(&holder, true);
    EXPECT_TRUE(toggle.IsOn());
    // An object without a toggle and a null object are both accepted. There is nothing to compare
    // afterwards; the calls only have to return.
    UIManager::FlipToggle(&World().Scene().CreateObject("Plain"), false);
    UIManager::FlipToggle(nullptr, false);
}

TEST_F(UIManagerTest, HooksOnlyWriteTheirDebugLines) {
    Start();
    // The switch goes on before the hooks are called, because their debug lines are looked up in
    // the log afterwards.
    UIManager::Debug::Channel().isDebug = true;
    Ui().ShowTutorial();
    Ui().HideTutorial();
    Ui().UpdateCurrentLevel(3);
    Ui().ActivateVibrationSprite(false);
    Ui().ShowOfflineBonusPanel();
    Ui().HideOfflineBonusPanel();
    for (const char* line : {"UIManager: Show Tutorial Panel", "UIManager: Hide Tutorial Panel",
                             "UIManager: UpdateCurrentLevel", "UIManager: ActivateVibrationSprite false",
                             "UIManager: ShowOfflineBonusPanel", "UIManager: HideOfflineBonusPanel"}) {
        EXPECT_TRUE(World().Log().Contains(line)) << line;
    }
}

TEST_F(UIManagerTest, SetUpWiresEachFlowButtonOnce) {
    Start();
    // Asking for the instance again must not repeat the wiring. A button with two handlers would
    // run its action twice for one click. The respawn button is expected to have no handler at
    // all.
    UIManager::Instance();
    const auto& ui = Ui();
    EXPECT_EQ(ui.tapToStartPanel.tapToPlayButton->onClick.HandlerCount(), 1);
    EXPECT_EQ(ui.levelRewardPanel.levelRewardButton->onClick.HandlerCount(), 1);
    EXPECT_EQ(ui.levelRewardPanel.levelRewardX3Button->onClick.HandlerCount(), 1);
    EXPECT_EQ(ui.levelLosePanel.levelLoseRestartButton->onClick.HandlerCount(), 1);
    EXPECT_EQ(ui.levelLosePanel.levelLoseRespawnButton->onClick.HandlerCount(), 0);
}

}  // namespace
}  // namespace sniper::testing
