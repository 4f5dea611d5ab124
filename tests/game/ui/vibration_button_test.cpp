/*
 * Checks a settings control that opens and closes a panel and offers one of two switches for the
 * vibration setting. The fixture builds the control, its animator and both switches by hand; the
 * tests raise the buttons' click events directly and compare three things that must agree: the
 * flag in MainData, the animator state and which switch is active. No frames are advanced, so each
 * click has to take effect at once.
 */
#include "game/ui/vibration_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_controller.h"
#include "engine/core/scene.h"
#include "game/flow/main_data.h"
#include "game/persistence/player_prefs.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

// The settings control with its panel animator and two switches, beside the main data that holds
// the vibration setting.
class VibrationButtonTest : public ::testing::Test {
protected:
    VibrationButtonTest() {
        engine::Scene& scene = world.Scene();
        data = &scene.CreateObject("MainData").Add<MainData>();
        engine::SceneObject& settings = scene.CreateObject("Settings");
        // The object stays inactive while its components and pointers are filled in, and is
        // activated last, so the widget never becomes active with a missing button or animator.
        settings.SetActive(false);
        auto controller = std::make_shared<engine::AnimationController>();
        // States with nothing but a name are enough here, because the tests read only the name of
        // the current state.
        for (const char* state : {"Idle", "Show", "Hide"})
            controller->AddState({.name = state});
        auto& animator = settings.Add<engine::Animator>();
        animator.controller = engine::AssetRef<engine::AnimationController>(controller);
        widget = &settings.Add<VibrationButton>();
        widget->animator = &animator;
        widget->button = &settings.Add<engine::Button>();
        widget->buttonOn = &scene.CreateObject("On", &settings).Add<engine::Button>();
        widget->buttonOff = &scene.CreateObject("Off", &settings).Add<engine::Button>();
        settings.SetActive(true);
    }

    // Reads the switch's own flag, so the answer does not depend on whether its parent is active.
    bool OnShown() const { return widget->buttonOn->Owner().ActiveSelf(); }
    bool OffShown() const { return widget->buttonOff->Owner().ActiveSelf(); }
    const std::string& PanelState() { return widget->animator->GetCurrentStateName(); }

    GameTestWorld world;
    MainData* data;
    VibrationButton* widget;
};

TEST_F(VibrationButtonTest, OpeningThePanelShowsTheSwitchThatChangesTheSetting) {
    // Each pass ends with the panel closed; otherwise the first click of the second pass would
    // close it instead of opening it.
    for (bool isVibration : {true, false}) {
        SCOPED_TRACE(isVibration);
        data->isVibration = isVibration;
        widget->button->onClick.Raise();
        EXPECT_TRUE(widget->isOpenedSettings);
        EXPECT_EQ(PanelState(), "Show");
        EXPECT_EQ(OffShown(), isVibration);
        EXPECT_EQ(OnShown(), !isVibration);
        widget->button->onClick.Raise();
        EXPECT_FALSE(widget->isOpenedSettings);
        EXPECT_EQ(PanelState(), "Hide");
    }
}

TEST_F(VibrationButtonTest, TheSwitchesTurnTheSettingAndSwapWithoutStoringIt) {
    data->isVibration = false;
    widget->button->onClick.Raise();
    widget->buttonOn->onClick.Raise();
    EXPECT_TRUE(data->isVibration);
    EXPECT_FALSE(OnShown());
    EXPECT_TRUE(OffShown());
    widget->buttonOff->onClick.Raise();
    EXPECT_FALSE(data->isVibration);
    EXPECT_TRUE(OnShown());
    EXPECT_FALSE(OffShown());
    // The clicks change only the flag in MainData; after both switches have been used the
    // preferences still hold no entry for it.
    EXPECT_FALSE(PlayerPrefs::HasKey("isVibration"));
}

}  // namespace
}  // namespace sniper::testing
