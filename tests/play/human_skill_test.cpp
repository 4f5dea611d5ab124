// The bot's human skills: on the small level built in code a hand knows of enemies off the screen
// only through the arrows at its border, and still wins by following them; on its own a hand
// reacts late, moves like a thumb and misjudges fast targets by more.

#include "app/autoplay/human_skill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "game/actors/arrow_pointer.h"
#include "tests/game/combat/combat_level.h"

namespace sniper::testing {
namespace {

/// Degrees that keep the second robot (18 degrees to the right) off the scope's screen.
constexpr float kScopeFieldOfView = 15;

class HumanSkillBotTest : public CombatLevelTest, public ::testing::WithParamInterface<autoplay::Skill> {
protected:
    HumanSkillBotTest() : bot(world.Input(), {}, autoplay::MakeHand(GetParam(), 7)) {
        scopeCamera->fieldOfView = kScopeFieldOfView;
        playerInput->_horizontalSensitivity = 1;
        playerInput->_verticalSensitivity = 1;
        playerInput->InputReceived.Add(
            this, [this](float pitch, float yaw) { turned += std::abs(pitch) + std::abs(yaw); });
        // The first robot's core is shielded: the only target left is the one off the screen.
        enemy->Unbreakable();
    }
    ~HumanSkillBotTest() override { playerInput->InputReceived.Remove(this); }

    /// The arrow pointer of the game's HUD, following the scope camera, with the second robot's arrow.
    void AddArrows() {
        engine::SceneObject& root = Object("ArrowPointer", &hud->Owner());
        root.Add<engine::UiRect>();
        engine::UiRect& arrowTemplate = Element(root, "ArrowTemplate", {0.5f, 0.5f}, {40, 40});
        arrowTemplate.Owner().SetActive(false);
        arrows = &root.Add<ArrowPointer>();
        arrows->_arrowImage = &arrowTemplate;
        arrows->_container = &Stretched(root, "Arrows");
        arrows->SetCamera(scopeCamera);
        arrows->Add(&secondEnemy->GetTransform());
    }

    void Play(int seconds) {
        gameManager->OnClick_TapToStart();
        world.Frames(1);
        for (int frame = 0; frame < seconds * 60 && !secondEnemy->IsDead(); ++frame) {
            bot.Update();
            world.Frames(1);
        }
    }

    autoplay::AutoplayBot bot;
    ArrowPointer* arrows = nullptr;
    float turned = 0;
};

TEST_P(HumanSkillBotTest, NeverTurnsToAnEnemyOffTheScreenThatNoArrowShows) {
    Play(20);
    EXPECT_EQ(secondCore->HP(), 3);
    EXPECT_LT(turned, 1.0f) << "the hand turned the scope towards what it cannot see";
}

TEST_P(HumanSkillBotTest, FollowsTheArrowToAnEnemyOffTheScreen) {
    AddArrows();
    Play(40);
    EXPECT_TRUE(secondEnemy->IsDead());
    EXPECT_GT(turned, 15.0f);
}

INSTANTIATE_TEST_SUITE_P(Skills, HumanSkillBotTest,
                         ::testing::Values(autoplay::Skill::Novice, autoplay::Skill::Average,
                                           autoplay::Skill::Expert),
                         [](const ::testing::TestParamInfo<autoplay::Skill>& info) {
                             return std::string(autoplay::SkillName(info.param));
                         });

class HumanHandTest : public ::testing::TestWithParam<autoplay::Skill> {
protected:
    autoplay::SkillProfile profile = *autoplay::ProfileOf(GetParam());
    autoplay::HumanHand hand{profile, 11};
};

// One drag at a still target 200 pixels away: nothing until the reaction has passed, then a
// movement that speeds up, slows down and stops past the target, then a pause before the
// correction.
TEST_P(HumanHandTest, ADragWaitsThenSpeedsUpOvershootsAndPausesBeforeCorrecting) {
    constexpr float kWanted = 200;
    hand.BeginDrag();
    int waited = 0;
    std::vector<float> steps;
    float travelled = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const engine::Vec2 step = hand.Step({kWanted - travelled, 0}, {0, 0}, 0);
        EXPECT_EQ(step.y, 0.0f);
        if (steps.empty() && step.x == 0) {
            ++waited;
            continue;
        }
        if (!hand.Moving()) {
            steps.push_back(step.x);
            travelled += step.x;
            break;
        }
        steps.push_back(step.x);
        travelled += step.x;
    }
    EXPECT_GE(waited, static_cast<int>(profile.reactionMin * 60) - 1);
    EXPECT_LE(waited, static_cast<int>(profile.reactionMax * 60) + 1);
    ASSERT_GE(steps.size(), 3u);
    const auto fastest = std::max_element(steps.begin(), steps.end());
    EXPECT_LT(steps.front(), *fastest) << "a thumb speeds up";
    EXPECT_LT(steps.back(), *fastest) << "and slows down before it stops";
    EXPECT_LE(*fastest, profile.peakPixelsPerFrame + 1e-3f);
    EXPECT_GE(travelled, kWanted * (1 + profile.overshootMin) - 1);
    EXPECT_LE(travelled, kWanted * (1 + profile.overshootMax) + 1);
    const engine::Vec2 back = hand.Step({kWanted - travelled, 0}, {0, 0}, 0);
    EXPECT_EQ(back.x, 0.0f) << "the correction waits for the eye";
}

TEST_P(HumanHandTest, AFasterTargetIsMisjudgedByMore) {
    const auto spread = [&](float degreesPerSecond) {
        double sum = 0;
        for (int drag = 0; drag < 400; ++drag) {
            hand.BeginDrag();
            hand.Step({50, 0}, {0, 0}, degreesPerSecond);
            const engine::Vec2 offset = hand.AimOffset();
            sum += std::hypot(offset.x, offset.y);
        }
        return sum / 400;
    };
    const double still = spread(0);
    const double fast = spread(5);
    EXPECT_GT(still, 0.0);
    EXPECT_GT(fast, still * 1.5);
}

INSTANTIATE_TEST_SUITE_P(Skills, HumanHandTest,
                         ::testing::Values(autoplay::Skill::Novice, autoplay::Skill::Average,
                                           autoplay::Skill::Expert),
                         [](const ::testing::TestParamInfo<autoplay::Skill>& info) {
                             return std::string(autoplay::SkillName(info.param));
                         });

TEST(SkillNameTest, EveryNameReadsBackAndOthersAreRefused) {
    for (autoplay::Skill skill : {autoplay::Skill::Novice, autoplay::Skill::Average, autoplay::Skill::Expert,
                                  autoplay::Skill::Perfect})
        EXPECT_EQ(autoplay::SkillNamed(autoplay::SkillName(skill)), skill);
    EXPECT_FALSE(autoplay::SkillNamed("Novice"));
    EXPECT_FALSE(autoplay::SkillNamed(""));
    EXPECT_EQ(autoplay::MakeHand(autoplay::Skill::Perfect, 1), nullptr)
        << "the perfect bot plays without a hand";
}

}  // namespace
}  // namespace sniper::testing
