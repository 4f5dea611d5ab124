// The autoplay bot on a small level built in code: it opens the scope, drags the scope camera
// onto each living weak point through the game's own aiming input (mouse or finger, with any
// sensitivity) and fires until every enemy is dead.

#include "app/autoplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "tests/game/combat/combat_level.h"

namespace sniper::testing {
namespace {

struct HandCase {
    const char* name;
    float mouseSensitivity;
    float touchSensitivity;
    bool preferTouch;
};

void PrintTo(const HandCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoplayBotTest : public CombatLevelTest, public ::testing::WithParamInterface<HandCase> {
protected:
    AutoplayBotTest() : bot(world.Input(), Settings()) {
        const HandCase& c = GetParam();
        playerInput->_horizontalSensitivity = c.mouseSensitivity;
        playerInput->_verticalSensitivity = c.mouseSensitivity;
        playerInput->_touchHorizontalSensitivity = c.touchSensitivity;
        playerInput->_touchVerticalSensitivity = c.touchSensitivity;
        playerInput->InputReceived.Add(this, [this](float pitch, float yaw) {
            turned += std::abs(pitch) + std::abs(yaw);
            if (engine::Input::Get().TouchCount() > 0) ++touchFrames;
        });
    }
    ~AutoplayBotTest() override { playerInput->InputReceived.Remove(this); }

    static autoplay::BotSettings Settings() {
        autoplay::BotSettings settings;
        settings.preferTouch = GetParam().preferTouch;
        return settings;
    }

    /// Lets the bot play until the condition holds (at most `frames` frames).
    bool PlayUntil(const std::function<bool()>& done, int frames = 60 * 60) {
        for (int i = 0; i < frames && !done(); ++i) {
            bot.Update();
            world.Frames(1);
        }
        return done();
    }

    autoplay::AutoplayBot bot;
    float turned = 0;
    int touchFrames = 0;
};

TEST_P(AutoplayBotTest, DragsOntoBreakableWeakPointsOnlyAndWins) {
    // The scope opens at the first robot, whose core takes no damage for now: the bot has to
    // turn 18 degrees to the right, to the second robot, and only by dragging.
    enemy->Unbreakable();
    gameManager->OnClick_TapToStart();
    world.Frames(1);
    ASSERT_TRUE(PlayUntil([this] { return secondEnemy->IsDead(); }));
    EXPECT_EQ(core->HP(), 3);
    EXPECT_GT(turned, 15.0f);
    EXPECT_EQ(touchFrames > 0, GetParam().preferTouch || GetParam().mouseSensitivity == 0);

    enemy->Breakable();
    ASSERT_TRUE(PlayUntil([this] { return rifleLevel->IsLevelEnded(); }));
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_TRUE(core->IsWeakPointDestroyed());
    EXPECT_TRUE(secondCore->IsWeakPointDestroyed());
    ASSERT_TRUE(bot.Current().has_value());
    EXPECT_EQ(bot.Current()->shots, 6) << "three points on each core, one damage a shot, no misses";
}

INSTANTIATE_TEST_SUITE_P(Hands, AutoplayBotTest,
                         ::testing::Values(HandCase{"Mouse", 1.0f, 0.0f, false},
                                           // 0.02 degrees a pixel: the finger runs out of screen and
                                           // is put down again.
                                           HandCase{"SlowMouse", 0.2f, 0.0f, false},
                                           HandCase{"Finger", 0.0f, 60.0f, false},
                                           HandCase{"FingerPreferred", 1.0f, 90.0f, true}),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             return std::string(info.param.name);
                         });

// Holding the aim puts that many frames between the last turn of the scope and the shot, and the
// held shot still lands.
class AutoplayHoldTest : public CombatLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayHoldTest, HeldAimDelaysTheShotThatStillLands) {
    autoplay::AutoplayBot bot(world.Input(), autoplay::BotSettings{.holdFrames = GetParam()});
    playerInput->_horizontalSensitivity = 1;
    playerInput->_verticalSensitivity = 1;
    // The scope opens on the first robot; with its core shielded the bot has to turn to the second.
    enemy->Unbreakable();
    int64_t lastTurn = -1;
    int64_t shot = -1;
    playerInput->InputReceived.Add(this, [&](float pitch, float yaw) {
        if (pitch != 0 || yaw != 0) lastTurn = world.Clock().frameNumber;
    });
    hud->StartShot.Add(this, [&] {
        if (shot < 0) shot = world.Clock().frameNumber;
    });
    gameManager->OnClick_TapToStart();
    for (int frame = 0; frame < 60 * 30 && secondCore->HP() == 3; ++frame) {
        bot.Update();
        world.Frames(1);
    }
    playerInput->InputReceived.Remove(this);
    hud->StartShot.Remove(this);
    ASSERT_GE(shot, 0) << "no shot";
    ASSERT_GE(lastTurn, 0) << "the bot never turned the scope";
    EXPECT_EQ(secondCore->HP(), 2);
    EXPECT_GE(shot - lastTurn, GetParam());
    EXPECT_LT(shot - lastTurn, GetParam() + 10);
}

INSTANTIATE_TEST_SUITE_P(Holds, AutoplayHoldTest, ::testing::Values(0, 30));

TEST(AutoplayLineTest, OneDecimalOfSeconds) {
    autoplay::LevelStats stats{.level = 3, .outcome = autoplay::Outcome::Won, .shots = 4, .seconds = 41.24};
    EXPECT_EQ(autoplay::FormatLevelLine(stats), "level=3 outcome=won shots=4 seconds=41.2");
    stats.outcome = autoplay::Outcome::Timeout;
    stats.seconds = 300;
    EXPECT_EQ(autoplay::FormatLevelLine(stats), "level=3 outcome=timeout shots=4 seconds=300.0");
}

}  // namespace
}  // namespace sniper::testing
