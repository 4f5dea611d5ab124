// The status panel's settings control as the start scene wires it: a tap opens its small panel
// with the switch for the current vibration setting, the switch turns the setting, and a second
// tap on the control closes the panel. The setting is stored at once.

#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "game/persistence/player_prefs.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class SettingsPanelTest : public StartSceneTest {
protected:
    /// The small panel is drawn at a size (its animation scales it from nothing).
    bool PanelShown() {
        engine::SceneObject* panel = World().Scene().FindObject("SettingsAnimation");
        return panel && panel->Get<engine::UiRect>()->ScreenRect().height > 10;
    }
    void ExpectSwitch(bool vibration) {
        EXPECT_EQ(Data().isVibration, vibration);
        EXPECT_EQ(ObjectActive("VibrationOffButton"), vibration);
        EXPECT_EQ(ObjectActive("VibrationOnButton"), !vibration);
    }
};

TEST_F(SettingsPanelTest, OpensWithTheSwitchOfTheSettingAndTurnsIt) {
    Start();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    World().Frames(10);
    EXPECT_FALSE(PanelShown());

    ASSERT_TRUE(World().Click("SettingsButton"));
    World().Frames(30);
    ASSERT_TRUE(PanelShown());
    ExpectSwitch(true);

    ASSERT_TRUE(World().Click("VibrationOffButton"));
    ExpectSwitch(false);
    EXPECT_EQ(PlayerPrefs::GetInt("isVibration", -1), 0) << "the setting is stored";
    ASSERT_TRUE(World().Click("VibrationOnButton"));
    ExpectSwitch(true);
    EXPECT_EQ(PlayerPrefs::GetInt("isVibration", -1), 1);

    ASSERT_TRUE(World().Click("SettingsButton"));
    World().Frames(30);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace sniper::testing
