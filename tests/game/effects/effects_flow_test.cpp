/*
 * Checks how the effects fit into the game's flow in the real start scene. GameManager events are
 * called directly, and the tests then look at the number copies in the scene, the count kept by
 * EffectCopies and the level-complete show. A level change has to clear the effects of the old
 * level, while those belonging to the change itself may start after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/effects/effect_copies.h"
#include "game/effects/effects_manager.h"
#include "game/effects/level_complete_explosion.h"
#include "game/flow/game_manager.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

// Start has to run before the explosion's instance can be looked up. SetUp also makes sure that
// m_data has an entry, because the last test uses the first one unchecked.
class EffectsFlowTest : public StartSceneTest {
protected:
    // The start scene's own effects: its number template and its show.
    void SetUp() override {
        Start();
        explosion = LevelCompleteExplosion::Instance();
        ASSERT_NE(explosion, nullptr);
        ASSERT_FALSE(explosion->m_data.empty());
    }

    GameManager& Game() { return *GameManager::Instance(); }
    int Earnings() { return CountRootsNamed("EarningNumber(Clone)"); }
    // Skips objects that are already destroyed but still listed by the scene.
    int CountRootsNamed(std::string_view name) {
        int count = 0;
        World().Scene().ForEachObject([&](engine::SceneObject& object) {
            if (object.IsAlive() && object.Name() == name) ++count;
        });
        return count;
    }

    LevelCompleteExplosion* explosion = nullptr;
};

TEST_F(EffectsFlowTest, EarningsShowTheirNumberAndPay) {
    const double money = Data().money;
    Game().OnEvent_AddEarnings({0, 1, 5});
    // Both the number and the payment are there without a frame in between.
    EXPECT_EQ(Earnings(), 1);
    EXPECT_EQ(Data().money, money + 30);
}

TEST_F(EffectsFlowTest, NoEffectSurvivesALevelChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int effectsAfter;  // the paid reward's coin burst and plus-money text come after the change
    };
    const Case cases[] = {
        {"reward taken", [&] { Game().OnClick_LevelTakeReward(false); }, 2},
        {"lost", [&] { Game().OnEvent_GameLose(); }, 0},
        {"restart", [&] { Game().RestartCurrentLevel(); }, 0},
    };
    // The cases share one scene, so each change must leave a game that can show earnings again.
    // The two effects left by the first case must also be gone after the second, which expects
    // none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game().OnEvent_AddEarnings({0, 1, 5});
        ASSERT_EQ(Earnings(), 1);
        c.change();
        World().Frames(1);
        EXPECT_EQ(Earnings(), 0);
        EXPECT_EQ(EffectCopies::LiveCount(), c.effectsAfter);
    }
}

TEST_F(EffectsFlowTest, TakingTheRewardPlaysTheExplosionOverTheNextLevel) {
    Game().OnClick_LevelTakeReward(false);
    World().Frames(1);
    EXPECT_NE(Level::Instance(), nullptr);
    EXPECT_TRUE(explosion->m_data[0].ps->IsEmitting());
    // Long enough for the show to run out; emission was still on a frame after the reward was
    // taken.
    World().Seconds(5.1);
    EXPECT_FALSE(explosion->m_data[0].ps->IsEmitting());
}

}  // namespace
}  // namespace sniper::testing
