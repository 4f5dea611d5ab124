/*
 * Checks on the start scene that the UI panels open and close, bind their elements by name and
 * refresh the level progress. Start() comes first in each test, and the panels are then taken from
 * Ui(). With an animator, SetPanelActive sets off states that need frames to play; without one it
 * sets scales within the call. Tests that rename an object call the collector's Reinitialize
 * before LinkAll, so that the lookup works with the new names.
 */
#include "game/ui/generated_ui.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "game/foundation/collector_script.h"
#include "game/ui/levels_progress_ui.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

// Adds nothing to the start scene fixture and only gives these tests a suite name of their own.
class GeneratedUITest : public StartSceneTest {};

engine::Vec3 ScaleOf(const engine::SceneObject& object) {
    return object.GetTransform().LocalScale();
}

TEST_F(GeneratedUITest, APanelWithoutAnimatorOpensAndClosesByScale) {
    Start();
    auto& tap = Ui().tapToStartPanel;
    auto& reward = Ui().levelRewardPanel;
    // Without an animator the panel falls back to scaling its first child and its background.
    tap.currentAnimator = nullptr;
    reward.currentAnimator = nullptr;

    tap.SetPanelActive(false, false);
    reward.SetPanelActive(false, false);
    EXPECT_EQ(ScaleOf(tap.current->Child(0)), engine::Vec3(0, 0, 0));
    EXPECT_EQ(ScaleOf(tap.background->Owner()), engine::Vec3(0, 0, 0));
    EXPECT_EQ(ScaleOf(reward.current->Child(0)), engine::Vec3(0, 0, 0));
    EXPECT_EQ(ScaleOf(reward.background->Owner()), engine::Vec3(0, 0, 0));

    // One panel opens with the second argument true and the other with false. No frame runs before
    // the checks, so on this path both forms finish at once.
    tap.SetPanelActive(true, true);
    reward.SetPanelActive(true, false);
    EXPECT_EQ(ScaleOf(tap.current->Child(0)), engine::Vec3(1, 1, 1));
    EXPECT_EQ(ScaleOf(tap.background->Owner()), engine::Vec3(1, 1, 1));
    EXPECT_EQ(ScaleOf(reward.current->Child(0)), engine::Vec3(1, 1, 1));
    EXPECT_EQ(ScaleOf(reward.background->Owner()), engine::Vec3(1, 1, 1));
}

TEST_F(GeneratedUITest, ClosingInstantlyWithAnAnimatorJumpsToIdle) {
    Start();
    // Half a second lets the panel reach "Show" before it is closed.
    World().Frames(30);
    auto& tap = Ui().tapToStartPanel;
    engine::Animator& animator = *tap.currentAnimator;
    EXPECT_TRUE(animator.IsInState("Show"));
    EXPECT_TRUE(IsVisible(tap));

    tap.SetPanelActive(false, true);
    // The flag drops within the call, but the state is checked only after a frame, when the
    // animator has been updated.
    EXPECT_FALSE(animator.GetBool("IsShow"));
    World().Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FALSE(IsVisible(tap));
}

TEST_F(GeneratedUITest, ClosingWithAnimationPlaysTheHideAndEndsInIdle) {
    Start();
    World().Frames(30);
    auto& tap = Ui().tapToStartPanel;
    tap.SetPanelActive(false, false);
    // Two frames are enough to enter "Hide" but not to finish it, so the panel still counts as
    // visible.
    World().Frames(2);
    EXPECT_TRUE(tap.currentAnimator->IsInState("Hide"));
    EXPECT_TRUE(IsVisible(tap)) << "still fading out";
    World().Seconds(0.5);
    EXPECT_TRUE(tap.currentAnimator->IsInState("Idle"));
    EXPECT_FALSE(IsVisible(tap));
}

TEST_F(GeneratedUITest, OpeningTheTapToStartPanelRefreshesTheProgressEveryTime) {
    Start();
    auto& tap = Ui().tapToStartPanel;
    LevelsProgressUI& progress = *tap.levelsProgress;
    const auto& data = *progress._data;

    Data().currentLevel = 1;
    tap.SetPanelActive(true, false);
    EXPECT_EQ(progress._cells[1]->color, data.CurrentCellColor);

    // The panel is opened again without being closed, so the repaint cannot depend on a change
    // from closed to open. Cell 1 is now behind the level and cell 3 holds it.
    Data().currentLevel = 3;
    tap.SetPanelActive(true, false);
    EXPECT_EQ(progress._cells[1]->color, data.CompletedCellColor);
    EXPECT_EQ(progress._cells[3]->color, data.CurrentCellColor);

    // The level changes before closing so that a repaint would show: cell 3 would lose the current
    // colour.
    Data().currentLevel = 0;
    tap.SetPanelActive(false, false);
    EXPECT_EQ(progress._cells[3]->color, data.CurrentCellColor) << "closing does not repaint";
}

TEST_F(GeneratedUITest, AMissingElementIsLoggedAndTheRestIsBound) {
    Start();
    World().Scene().FindObject("LevelRewardX3Text", true)->SetName("SomethingElse");
    CollectorScript::Instance()->Reinitialize();
    // Messages from the start of the scene must not enter the count below.
    World().Log().Clear();

    auto& holder = World().Scene().CreateObject("FreshBindings");
    // A new component begins without bindings. The one from Ui() would keep its old binding and
    // never miss the renamed object.
    GeneratedUI& ui = holder.Add<GeneratedUI>();
    ui.LinkAll();

    EXPECT_EQ(CountLines(World().Log(), "Cant init"), 1);
    EXPECT_TRUE(World().Log().Contains("Cant init levelRewardX3Text"));
    EXPECT_FALSE(ui.levelRewardPanel.levelRewardX3Text);
    EXPECT_TRUE(ui.canvas);
    // The bindings of Ui() date from before the rename, so they serve as the expected result for
    // the elements that still exist.
    EXPECT_EQ(ui.levelRewardPanel.levelRewardX3Button.Get(), Ui().levelRewardPanel.levelRewardX3Button.Get());
    EXPECT_EQ(ui.levelRewardPanel.levelRewardMoneyText.Get(),
              Ui().levelRewardPanel.levelRewardMoneyText.Get());
    EXPECT_EQ(ui.upgradesPanel.earningsUpgradeNameText.Get(),
              Ui().upgradesPanel.earningsUpgradeNameText.Get());
    EXPECT_EQ(ui.playerStatusPanel.moneyText.Get(), Ui().playerStatusPanel.moneyText.Get());
    // A panel without an animator is reported in other words, so it does not add to the "Cant
    // init" count of 1.
    EXPECT_TRUE(World().Log().Contains("PlayerStatusPanel: No panel animator found"));
}

TEST_F(GeneratedUITest, ElementsOfTheSameNameBindWithinTheirOwnPanel) {
    Start();
    const auto& ui = Ui();
    ASSERT_TRUE(ui.tapToStartPanel.background);
    ASSERT_TRUE(ui.levelRewardPanel.background);
    // Both panels own an element called background. Different pointers alone could still be
    // swapped, so the next two checks tie each one to its panel's subtree.
    EXPECT_NE(ui.tapToStartPanel.background.Get(), ui.levelRewardPanel.background.Get());
    EXPECT_TRUE(ui.tapToStartPanel.background->Owner().IsDescendantOf(*ui.tapToStartPanel.current));
    EXPECT_TRUE(ui.levelRewardPanel.background->Owner().IsDescendantOf(*ui.levelRewardPanel.current));
}

TEST_F(GeneratedUITest, LinkAllAgainChangesNoBinding) {
    Start();
    auto& ui = Ui();
    engine::Button* restart = ui.levelLosePanel.levelLoseRestartButton.Get();
    // With the old name gone, a fresh lookup would find nothing. LinkAll must therefore leave a
    // field that is already bound alone, neither clearing nor replacing it.
    World().Scene().FindObject("LevelLoseRestartButton")->SetName("Renamed");
    CollectorScript::Instance()->Reinitialize();
    ui.LinkAll();
    EXPECT_EQ(ui.levelLosePanel.levelLoseRestartButton.Get(), restart);
}

TEST_F(GeneratedUITest, WholeUiHelpers) {
    Start();
    auto& ui = Ui();
    const GeneratedUI::PanelRecord* panels[] = {&ui.tapToStartPanel, &ui.levelRewardPanel, &ui.levelLosePanel,
                                                &ui.playerStatusPanel, &ui.upgradesPanel};
    ui.HideAllUI();
    for (const auto* panel : panels)
        EXPECT_EQ(ScaleOf(panel->current->Child(0)), engine::Vec3(0, 0, 1));
    ui.ShowAllUI();
    for (const auto* panel : panels)
        EXPECT_EQ(ScaleOf(panel->current->Child(0)), engine::Vec3(1, 1, 1));

    // Spreads the panels along x at equal distances: the first is one distance from the origin and
    // the fifth is five. PositionGameReady brings them back to zero.
    ui.PositionEditorOnly();
    const float first = ui.tapToStartPanel.current->GetTransform().LocalPosition().x;
    const float fifth = ui.upgradesPanel.current->GetTransform().LocalPosition().x;
    EXPECT_GT(first, 0);
    EXPECT_FLOAT_EQ(fifth, 5 * first);
    ui.PositionGameReady();
    EXPECT_EQ(ui.upgradesPanel.current->GetTransform().LocalPosition(), engine::Vec3(0, 0, 0));
}

}  // namespace
}  // namespace sniper::testing
