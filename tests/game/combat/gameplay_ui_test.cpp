/*
 * Tests the combat HUD on a full combat level by clicking its buttons and watching the events,
 * scene objects and animation that follow. The fixture subscribes to the HUD's events and stores
 * the frame and game time of StartShot and Shot, so a test can compare when they came. A shot
 * needs the scope open first: the scope button hides itself and leaves the overlay and the shoot
 * button active, and the shoot button then starts the sequence that ends in Shot.
 */
#include "game/combat/gameplay_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/combat/combat_level.h"

namespace sniper::testing {
namespace {

class GameplayUITest : public CombatLevelTest {
protected:
    GameplayUITest() {
        hud->ScopeEnabled.Add(this, [this] { ++scopeEnabled; });
        hud->StartShot.Add(this, [this] {
            startShotFrame = Clock().frameNumber;
            startShotTime = Clock().gameTime;
            // shotFrame stays at -1 until Shot is raised, so a value of 0 or more here means the
            // two events came in the wrong order.
            shotRaisedBeforeStart = shotFrame >= 0;
        });
        hud->Shot.Add(this, [this] {
            shotFrame = Clock().frameNumber;
            shotTime = Clock().gameTime;
        });
    }

    // Gives false for a missing object as well as an inactive one, so a misspelt name would also
    // satisfy EXPECT_FALSE.
    bool Active(const std::string& name) {
        engine::SceneObject* object = world.Scene().FindObject(name, true);
        return object && object->IsActiveInScene();
    }

    /// Opens the scope through its button and lets the overlay fade in.
    void OpenScope() {
        ASSERT_TRUE(world.Click("ScopeButton"));
        world.Seconds(2);
    }

    int scopeEnabled = 0;
    int64_t startShotFrame = -1;
    int64_t shotFrame = -1;
    double startShotTime = 0;
    double shotTime = 0;
    bool shotRaisedBeforeStart = false;
};

TEST_F(GameplayUITest, StartsWithAnEmptyGoalAndItsExtrasOff) {
    EXPECT_EQ(hud->_levelGoal->text, "");
    EXPECT_FALSE(hud->_levelGoalBackground->Enabled());
    EXPECT_FALSE(hud->_levelIndex->Enabled());
}

TEST_F(GameplayUITest, ScopeButtonHidesItselfAndFadesTheOverlayIn) {
    // Copied before the click, because the fade then changes the alpha of this same image.
    const engine::Color overlay = scopeImage->color;
    ASSERT_TRUE(world.Click("ScopeButton"));
    EXPECT_EQ(scopeEnabled, 1);
    EXPECT_FALSE(Active("ScopeButton"));
    EXPECT_FALSE(world.Click("ScopeButton")) << "a hidden button takes no click";
    EXPECT_TRUE(Active("Scope"));
    EXPECT_TRUE(Active("ShootButton"));
    EXPECT_LT(scopeImage->color.a, overlay.a * 0.5f) << "the fade starts from transparent";
    EXPECT_EQ(scopeImage->color.r, overlay.r);

    world.Seconds(2);
    EXPECT_NEAR(scopeImage->color.a, overlay.a, 1e-3f);
}

TEST_F(GameplayUITest, ReopeningTheScopeFadesInAgainToTheSameColour) {
    const engine::Color overlay = scopeImage->color;
    // Reopened while the first fade is still under way, and once more after it finished.
    for (int framesOpen : {2, 120}) {
        SCOPED_TRACE(framesOpen);
        // The previous click hid the button, so it has to be shown again before it can be clicked.
        // In the second pass the first fade is only two frames old; a fade that took its end
        // colour from the half-faded image would finish too transparent.
        hud->ShowScopeButton();
        ASSERT_TRUE(world.Click("ScopeButton"));
        EXPECT_LT(scopeImage->color.a, overlay.a * 0.5f);
        world.Frames(framesOpen);
    }
    world.Seconds(2);
    EXPECT_NEAR(scopeImage->color.a, overlay.a, 1e-3f);
}

TEST_F(GameplayUITest, ShootButtonRaisesStartShotAtOnceAndShotWhenTheClipEnds) {
    OpenScope();
    ASSERT_TRUE(world.Click("ShootButton"));
    EXPECT_GE(startShotFrame, 0);
    EXPECT_FALSE(shotRaisedBeforeStart);
    EXPECT_EQ(shotFrame, -1);
    EXPECT_FALSE(Active("ShootButton"));
    EXPECT_FALSE(world.Click("ShootButton"));
    EXPECT_TRUE(hud->_scope->IsInState(shootClip->Name()));

    ASSERT_TRUE(RunUntil([this] { return shotFrame >= 0; }, 120));
    // The event can only arrive on a frame, so it may miss the clip's exact end by up to one frame
    // at 60 frames per second.
    EXPECT_NEAR(shotTime - startShotTime, shootClip->Length(), 1.0 / 60.0);
    EXPECT_FALSE(Active("Scope")) << "the overlay is put away when the shot animation ends";
}

TEST_F(GameplayUITest, WithoutAClipShotFollowsInALaterFrame) {
    // Cleared before the click, so the HUD has no clip length to wait for.
    hud->_shoot = nullptr;
    OpenScope();
    ASSERT_TRUE(world.Click("ShootButton"));
    world.Frames(1);
    ASSERT_GE(shotFrame, 0);
    EXPECT_GT(shotFrame, startShotFrame) << "Shot was raised inside the click";
}

TEST_F(GameplayUITest, LevelGoalShowsTheLevelNumberAndTheCapitalisedGoal) {
    struct Case {
        const char* goal;
        bool capitalise;
        int counter;
        const char* shown;
    };
    // The counter is zero-based, so 2 shows as level 3. Capitalising also lowers the rest of each
    // word ("bAD" becomes "Bad") and keeps repeated and trailing spaces.
    const Case cases[] = {
        {"destroy the ROBOT", true, 0, "<b> Level 1</b>\nDestroy The Robot"},
        {"a  big   bAD robot ", true, 2, "<b> Level 3</b>\nA  Big   Bad Robot "},
        {"Keep THE city", false, 0, "<b> Level 1</b>\nKeep THE city"},
        {"", true, 9, "<b> Level 10</b>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        hud->_useFirstWordsUpperCase = c.capitalise;
        mainData->currentLevel = c.counter;
        hud->SetLevelGoal(c.goal);
        EXPECT_EQ(hud->_levelGoal->text, c.shown);
        EXPECT_TRUE(hud->_levelGoalBackground->Enabled());
    }
}

}  // namespace
}  // namespace sniper::testing
