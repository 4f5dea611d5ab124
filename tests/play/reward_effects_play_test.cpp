// The reward moment as the bot plays it from the start scene: the earned number over the last
// kill, the level-complete show over the next level, the coin burst and the plus-money text,
// and nothing of them left afterwards, however many levels are won.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "engine/core/scene_object.h"
#include "engine/math/bounds.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/arrow_pointer.h"
#include "game/combat/rifle_level.h"
#include "game/effects/effect_copies.h"
#include "game/effects/effects_manager.h"
#include "game/effects/level_complete_explosion.h"
#include "game/effects/water.h"
#include "game/flow/level.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

constexpr int kLevelFrameCap = 60 * 60 * 5;
/// Seconds after the reward within which every effect has played out: the show's lifetime and
/// the coin burst's flight, with room to spare.
constexpr double kEffectsSeconds = 6;

RifleLevel* CurrentRifleLevel() {
    return dynamic_cast<RifleLevel*>(Level::Instance());
}

class RewardEffectsPlayTest : public StartSceneTest {
protected:
    /// Starts the game with the stored counter naming `level` (1-based).
    void StartAt(int level) {
        engine::Preferences().SetInt("currentLevel", level - 1);
        Start();
    }

    /// Live root copies of an effect template.
    std::vector<engine::SceneObject*> Copies(std::string_view name) {
        std::vector<engine::SceneObject*> found;
        World().Scene().ForEachObject([&](engine::SceneObject& object) {
            if (object.IsAlive() && object.Name() == name) found.push_back(&object);
        });
        return found;
    }

    /// Runs the bot until it has `levels` outcomes (all wins).
    void PlayUntil(autoplay::AutoplayBot& bot, size_t levels) {
        const size_t levelsLeft = levels - bot.Finished().size();
        const int64_t cap = static_cast<int64_t>(kLevelFrameCap) * static_cast<int64_t>(levelsLeft);
        for (int64_t frame = 0; frame < cap && bot.Finished().size() < levels; ++frame) {
            bot.Update();
            World().Frames(1);
        }
        ASSERT_EQ(bot.Finished().size(), levels) << "no outcome within the cap";
        for (const autoplay::LevelStats& stats : bot.Finished())
            ASSERT_EQ(stats.outcome, autoplay::Outcome::Won) << autoplay::FormatLevelLine(stats);
    }

    /// Lets the bot take the reward, and stops once the next level waits behind tap-to-start.
    void TakeReward(autoplay::AutoplayBot& bot) {
        for (int frame = 0; frame < 60 * 10 && !IsOpen(Ui().tapToStartPanel); ++frame) {
            bot.Update();
            World().Frames(1);
        }
        ASSERT_TRUE(IsOpen(Ui().tapToStartPanel));
    }
};

// The bot wins the first level: "+50" appears over the last enemy killed. Taking the reward
// then plays every system of the show, sends a coin burst to the camera and puts the paid amount
// by the money counter, and a few seconds later nothing of it is left.
TEST_F(RewardEffectsPlayTest, TheWinAndTheRewardShowTheirEffectsAndLeaveNothing) {
    StartAt(1);
    autoplay::AutoplayBot bot(World().Input());
    engine::SceneObject* number = nullptr;
    engine::Vec3 expectedAt{0.0f};
    bool killSeen = false;
    for (int frame = 0; frame < kLevelFrameCap && !number; ++frame) {
        bot.Update();
        World().Frames(1);
        const std::vector<engine::SceneObject*> numbers = Copies("EarningNumber(Clone)");
        if (numbers.empty()) continue;
        number = numbers.front();
        EXPECT_EQ(numbers.size(), 1u);
        const RifleLevel* level = CurrentRifleLevel();
        ASSERT_NE(level, nullptr);
        killSeen = level->LastKillPoint() && level->EarningPoint() == *level->LastKillPoint();
        expectedAt = engine::Camera::Main()->WorldToScreen(level->EarningPoint());
    }
    ASSERT_NE(number, nullptr) << "no earned number within the cap";
    EXPECT_TRUE(killSeen) << "the last kill was out of view";
    const engine::Text* amount = number->Find("Pop/Amount")->Get<engine::Text>();
    EXPECT_EQ(amount->text, std::to_string(RifleLevel::kWinMoney));
    // Where it is drawn once laid out: the "+" ends and the amount starts over the kill.
    World().Frames(1);
    const engine::Rect drawn = amount->Owner().Get<engine::UiRect>()->ScreenRect();
    EXPECT_NEAR(drawn.x, expectedAt.x, 2);
    EXPECT_NEAR(drawn.Center().y, expectedAt.y, drawn.height);

    const double moneyBefore = Data().money;
    TakeReward(bot);
    const double paid = Data().money - moneyBefore;
    ASSERT_GT(paid, 0);
    const std::vector<engine::SceneObject*> bursts = Copies("CoinBurst(Clone)");
    ASSERT_EQ(bursts.size(), 1u);
    const EffectsManager& effects = *EffectsManager::Instance();
    const int coins = static_cast<int>(bursts.front()->ChildCount());
    EXPECT_GE(coins, effects.m_moneyCount.x);
    EXPECT_LE(coins, effects.m_moneyCount.y);
    EXPECT_EQ(effects.canvas->renderMode, engine::CanvasRenderMode::ScreenCamera);
    const std::vector<engine::SceneObject*> plus = Copies("PlusMoneyText(Clone)");
    ASSERT_EQ(plus.size(), 1u);
    const engine::SceneObject& label = *plus.front()->Find("Label");
    EXPECT_EQ(label.Get<engine::Text>()->text, "+" + std::to_string(static_cast<int>(paid)));
    // Just under the money counter, a frame later (it rises from there).
    World().Frames(1);
    const engine::Rect counter =
        Ui().playerStatusPanel.moneyText->Owner().Get<engine::UiRect>()->ScreenRect();
    const engine::Rect text = label.Get<engine::UiRect>()->ScreenRect();
    EXPECT_NEAR(text.Center().x, counter.Center().x, 2);
    EXPECT_LT(text.Center().y, counter.Center().y);
    EXPECT_GT(text.Center().y, counter.y - 2 * counter.height);

    LevelCompleteExplosion& show = *LevelCompleteExplosion::Instance();
    std::vector<bool> emitted(show.m_data.size(), false);
    const double until = Now() + kEffectsSeconds;
    while (Now() < until) {
        World().Frames(1);
        for (size_t i = 0; i < show.m_data.size(); ++i) {
            if (show.m_data[i].ps->ParticleCount() > 0) emitted[i] = true;
        }
    }
    for (size_t i = 0; i < show.m_data.size(); ++i) {
        EXPECT_TRUE(emitted[i]) << show.m_data[i].ps->Owner().Name() << " never emitted";
        EXPECT_FALSE(show.m_data[i].ps->IsEmitting());
    }
    for (std::string_view name : {"EarningNumber(Clone)", "CoinBurst(Clone)", "PlusMoneyText(Clone)"}) {
        EXPECT_TRUE(Copies(name).empty()) << name << " is still there";
    }
    EXPECT_EQ(EffectCopies::LiveCount(), 0);
    EXPECT_EQ(effects.canvas->renderMode, engine::CanvasRenderMode::ScreenOverlay);
}

// Won levels leave nothing behind: the scene objects outside the current level, counted on the
// tap-to-start screen once the reward's effects have played out, are as many after the
// hundredth win as after the first.
TEST_F(RewardEffectsPlayTest, LiveObjectsStayFlatOverAHundredWonLevels) {
    // The off-screen arrows are one per enemy of the current level, so they count with it.
    const auto outsideTheLevel = [this] {
        const Level* level = Level::Instance();
        const ArrowPointer* arrows = ArrowPointer::Instance();
        int count = 0;
        World().Scene().ForEachObject([&](engine::SceneObject& object) {
            if (!object.IsAlive()) return;
            if (level && object.IsDescendantOf(level->Owner())) return;
            if (arrows && object.IsDescendantOf(arrows->Owner())) return;
            ++count;
        });
        return count;
    };
    StartAt(1);
    autoplay::AutoplayBot bot(World().Input());
    std::vector<int> counts;
    for (size_t won : {1u, 10u, 100u}) {
        PlayUntil(bot, won);
        TakeReward(bot);
        World().Seconds(kEffectsSeconds);
        counts.push_back(outsideTheLevel());
    }
    RecordProperty(
        "objects_after_1_10_100_wins",
        std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]));
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

// In the fifth level the planes shot down fall into the harbour: each wreck piece that enters
// the water splashes at its surface, and the splashes go after their time.
TEST_F(RewardEffectsPlayTest, PlanesShotDownInTheFifthLevelSplashIntoTheHarbour) {
    StartAt(5);
    const Water* water = World().Scene().FindAll<Water>(true).front();
    const engine::Bounds basin = water->_collider->GetBounds();
    autoplay::AutoplayBot bot(World().Input());
    std::set<const engine::SceneObject*> splashes;
    const auto watch = [&] {
        for (engine::SceneObject* splash : Copies("WaterSplash(Clone)")) {
            if (!splashes.insert(splash).second) continue;
            const engine::Vec3 at = splash->GetTransform().Position();
            EXPECT_NEAR(at.y, basin.Max().y, 1e-3) << "not at the surface";
            EXPECT_TRUE(at.x >= basin.Min().x && at.x <= basin.Max().x && at.z >= basin.Min().z &&
                        at.z <= basin.Max().z);
        }
    };
    for (int frame = 0; frame < kLevelFrameCap && bot.Finished().empty(); ++frame) {
        bot.Update();
        World().Frames(1);
        watch();
    }
    ASSERT_EQ(bot.Finished().size(), 1u);
    EXPECT_EQ(bot.Finished().front().outcome, autoplay::Outcome::Won)
        << autoplay::FormatLevelLine(bot.Finished().front());
    const double until = Now() + kEffectsSeconds;
    while (Now() < until) {
        World().Frames(1);
        watch();
    }
    EXPECT_GE(splashes.size(), 2u) << "the wrecks come down in the water";
    World().Seconds(kEffectsSeconds);
    EXPECT_TRUE(Copies("WaterSplash(Clone)").empty());
}

}  // namespace
}  // namespace sniper::testing
