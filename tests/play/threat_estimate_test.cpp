// The bot's estimate of how soon each enemy of a shipped level ends it: a rocket's rest of its
// spline at its speed, a robot's rest of its path, counting down as they fly and walk.

#include "app/autoplay/threat_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "engine/storage/preferences.h"
#include "game/actors/actor_manager.h"
#include "game/actors/rocket_enemy.h"
#include "game/combat/rifle_level.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

using autoplay::kNeverEnds;
using autoplay::SecondsUntilItEndsTheLevel;

class ThreatEstimateTest : public StartSceneTest {
protected:
    // The index counts from zero, so 4 plays level 5, and it must name a RifleLevel. The counter
    // is stored before Start because the scene picks its level from it. EXPECT_TRUE is used
    // because ASSERT_TRUE cannot return from a function with a result.
    RifleLevel& Play(int levelIndex) {
        engine::Preferences().SetInt("currentLevel", levelIndex);
        Start();
        EXPECT_TRUE(World().Click("TapToPlayButton"));
        return *dynamic_cast<RifleLevel*>(Level::Instance());
    }
};

TEST_F(ThreatEstimateTest, ARocketCountsDownTheRestOfItsSpline) {
    RifleLevel& level = Play(4);
    const Actor::RocketEnemy* rocket = nullptr;
    for (const auto& enemy : level._enemyManager->Enemies()) {
        // With several rockets the last one in the list is kept.
        if (auto* found = dynamic_cast<const Actor::RocketEnemy*>(enemy.Get())) rocket = found;
    }
    ASSERT_NE(rocket, nullptr) << "level 5 has a rocket";
    World().Seconds(1);
    const engine::SplineMover& mover = *rocket->_pathMover;
    const float now = SecondsUntilItEndsTheLevel(*rocket);
    // Remaining length over speed: 30 units left at 10 a second would give 3 seconds.
    EXPECT_NEAR(now, (mover.path->Length() - mover.Distance()) / mover.speed, 1e-3f);
    World().Seconds(2);
    // The tolerance is wider than above because this compares two moments of a flight that
    // advances frame by frame.
    EXPECT_NEAR(SecondsUntilItEndsTheLevel(*rocket), now - 2, 0.1f);
    for (const auto& enemy : level._enemyManager->Enemies()) {
        SCOPED_TRACE(enemy->Owner().Name());
        const float seconds = SecondsUntilItEndsTheLevel(*enemy);
        EXPECT_GT(seconds, 0);
        // kNeverEnds lies above every real estimate, so a plain comparison tells the two apart.
        EXPECT_LT(seconds, kNeverEnds) << "every enemy of the level ends it if left alone";
    }
}

TEST_F(ThreatEstimateTest, ARobotCountsDownItsWalkAndThePlaneThatCarriesCargoNeverEndsTheLevel) {
    RifleLevel& level = Play(5);
    const Actor::Actor& first = *level._enemyManager->Enemies().front();
    World().Seconds(1);
    const float early = SecondsUntilItEndsTheLevel(first);
    World().Seconds(3);
    // Only the direction is checked, not that three seconds of walking take exactly three off.
    EXPECT_LT(SecondsUntilItEndsTheLevel(first), early);
    for (const auto& actor : level._enemyManager->_nonKillableActors) {
        SCOPED_TRACE(actor->Owner().Name());
        // These actors must return the constant itself, not merely a large number.
        EXPECT_EQ(SecondsUntilItEndsTheLevel(*actor), kNeverEnds);
    }
}

}  // namespace
}  // namespace sniper::testing
