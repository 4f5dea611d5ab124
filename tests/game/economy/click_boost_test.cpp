/*
 * Drives ClickBoost with simulated taps in a GameTestWorld and reads the result from its public
 * fields. Input takes effect when a frame runs, so a test queues a tap, runs frames and then
 * compares isActivated and deactivateTime with the world's game clock. Whether a tap counts
 * depends on two things the fixture sets up: the game state in MainData and a HUD button that
 * keeps its taps to itself.
 */
#include "game/economy/click_boost.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/services/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/main_data.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

using GameState = MainData::GameState;

// The boost with the main data whose game state it reads, and a HUD with one button in the
// lower-left corner of the screen; the rest of the screen is play area.
class ClickBoostTest : public ::testing::Test {
protected:
    // Starts in PlayingGame, so a tap activates the boost unless a test changes the state. The
    // button is 200 by 200 at the corner, which leaves the tap point (300, 600) clear of it.
    ClickBoostTest() {
        engine::Scene& scene = world.Scene();
        data = &scene.CreateObject("MainData").Add<MainData>();
        data->gameState = GameState::PlayingGame;
        engine::SceneObject& canvas = scene.CreateObject("HUD");
        canvas.Add<engine::Canvas>();
        engine::SceneObject& object = scene.CreateObject("ScopeButton", &canvas);
        auto& rect = object.Add<engine::UiRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 200});
        object.Add<engine::Image>();
        hudButton = &object.Add<engine::Button>();
        hudButton->onClick.Add(this, [this] { ++hudClicks; });
        boost = &scene.CreateObject("ClickBoost").Add<ClickBoost>();
    }

    /// Taps the play area; returns the game time of the frame in which the finger went down.
    double TapPlayArea() {
        world.Input().Tap({300, 600});
        world.Frames(1);
        // Read between the two frames: the boost counts its duration from the press frame, and the
        // next frame moves the clock on.
        const double pressed = world.Clock().gameTime;
        world.Frames(1);
        return pressed;
    }
    int Light() { return engine::Haptics::Get().LightCount(); }

    GameTestWorld world;
    MainData* data;
    engine::Button* hudButton;
    int hudClicks = 0;
    ClickBoost* boost;
};

TEST_F(ClickBoostTest, OnlyAPlayAreaTapDuringPlayActivates) {
    struct Case {
        GameState state;
        bool activates;
    };
    const Case cases[] = {
        {GameState::TapToStartWindow, false}, {GameState::LevelComplete, false},
        {GameState::LevelFail, false},        {GameState::PlayingAnimation, true},
        {GameState::PlayingGame, true},
    };
    // Far longer than the two frames of a tap, so a boost found off was not activated, rather than
    // already expired.
    boost->activateDuration = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Without this the boost from PlayingAnimation would still be on and would satisfy the
        // PlayingGame case by itself.
        boost->Deactivate();
        data->gameState = c.state;
        const int light = Light();
        TapPlayArea();
        EXPECT_EQ(boost->isActivated, c.activates);
        EXPECT_EQ(Light(), light + (c.activates ? 1 : 0)) << "the light haptic comes with the boost";
    }
}

TEST_F(ClickBoostTest, ATapOnAHudButtonDoesNotActivate) {
    boost->activateDuration = 100;
    EXPECT_TRUE(world.Click("ScopeButton"));
    // Shows that the tap did reach the button, so the inactive boost below is not the result of a
    // miss.
    EXPECT_EQ(hudClicks, 1);
    EXPECT_FALSE(boost->isActivated);
    EXPECT_EQ(Light(), 0);
}

TEST_F(ClickBoostTest, EachTapRestartsTheTimeAndTheBoostEndsOnTheFirstFrameAfterIt) {
    boost->activateDuration = 2;
    const double first = TapPlayArea();
    // The second tap lands about 1.5 seconds into a 2 second boost. If it did not restart the
    // time, the boost would end near first + 2 and the assertion in the next loop would fail.
    while (world.Clock().gameTime < first + 1.5)
        world.Frames(1);
    const double second = TapPlayArea();
    EXPECT_DOUBLE_EQ(boost->deactivateTime, second + 2);
    // Looks one frame ahead, so the loop stops at the last frame not later than second + 2, in
    // which the boost must still be on. The single frame after the loop is the first one past the
    // end.
    while (world.Clock().gameTime + world.Clock().frameTime <= second + 2) {
        world.Frames(1);
        ASSERT_TRUE(boost->isActivated) << "off before the time ran out";
    }
    world.Frames(1);
    EXPECT_FALSE(boost->isActivated);
}

// The duration keeps its default here. The end time then equals the press time, yet the boost
// stays on for the frame of the press itself.
TEST_F(ClickBoostTest, AZeroDurationLastsUntilTheNextFrame) {
    world.Input().Tap({300, 600});
    world.Frames(1);
    EXPECT_TRUE(boost->isActivated);
    world.Frames(1);
    EXPECT_FALSE(boost->isActivated);
}

// The duplicate takes its whole object with it, not just the component, and the first boost stays
// the instance.
TEST_F(ClickBoostTest, ASecondBoostRemovesItsOwnObject) {
    world.Scene().CreateObject("SpareBoost").Add<ClickBoost>();
    world.Frames(1);
    EXPECT_TRUE(world.Log().Contains("Destroying SpareBoost, caused by one singleton instance"));
    EXPECT_EQ(world.Scene().FindObject("SpareBoost"), nullptr);
    EXPECT_EQ(ClickBoost::Instance(), boost);
}

}  // namespace
}  // namespace sniper::testing
