#include <gtest/gtest.h>

#include <functional>

#include "game/effects/earning_item.h"
#include "game/effects/effect_copies.h"
#include "game/effects/effects_manager.h"
#include "game/effects/level_complete_explosion.h"
#include "game/flow/game_manager.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class EffectsFlowTest : public StartSceneTest {
protected:
    void SetUp() override {
        Start();
        engine::SceneObject& effects = World().Scene().CreateObject("Effects");
        effects.SetActive(false);
        auto& manager = effects.Add<EffectsManager>();
        auto root = engine::SceneObject::Create("Earning");
        root->Add<EarningItem>();
        manager.earningTemplate =
            engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(std::move(root)));
        manager.earningPanel = &World().Scene().CreateObject("EarningPanel").GetTransform();
        explosion = &effects.Add<LevelCompleteExplosion>();
        engine::SceneObject& system = World().Scene().CreateObject("Fireworks", &effects);
        auto& ps = system.Add<engine::ParticleSystem>();
        ps.main.playOnAwake = false;
        explosion->m_data.push_back({&ps, 0, false});
        effects.SetActive(true);
    }

    GameManager& Game() { return *GameManager::Instance(); }
    int Earnings() { return CountRootsNamed("Earning(Clone)"); }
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
    EXPECT_EQ(Earnings(), 1);
    EXPECT_EQ(Data().money, money + 30);
}

TEST_F(EffectsFlowTest, NoEffectSurvivesALevelChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"reward taken", [&] { Game().OnClick_LevelTakeReward(false); }},
        {"lost", [&] { Game().OnEvent_GameLose(); }},
        {"restart", [&] { Game().RestartCurrentLevel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game().OnEvent_AddEarnings({0, 1, 5});
        ASSERT_EQ(Earnings(), 1);
        c.change();
        World().Frames(1);
        EXPECT_EQ(Earnings(), 0);
        EXPECT_EQ(EffectCopies::LiveCount(), 0);
    }
}

TEST_F(EffectsFlowTest, TakingTheRewardPlaysTheExplosionOverTheNextLevel) {
    Game().OnClick_LevelTakeReward(false);
    World().Frames(1);
    EXPECT_NE(Level::Instance(), nullptr);
    EXPECT_TRUE(explosion->m_data[0].ps->IsEmitting());
    World().Seconds(5.1);
    EXPECT_FALSE(explosion->m_data[0].ps->IsEmitting());
}

}  // namespace
}  // namespace sniper::testing
