// The shipped sniper levels, played from the start scene: each one is wired completely, its HUD
// answers taps at the buttons' places, a player who does nothing loses it, a player who hits the
// weak points wins it, and the lose panel's restart builds the same level again.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "engine/ui/text.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/actor_movement.h"
#include "game/actors/rocket_enemy.h"
#include "game/actors/weak_point.h"
#include "game/combat/base_camera.h"
#include "game/combat/building_manager.h"
#include "game/combat/bullet.h"
#include "game/combat/camera_controller.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle.h"
#include "game/combat/rifle_level.h"
#include "game/combat/threat_warning.h"
#include "game/persistence/player_data_controller.h"
#include "game/ui/lose_reason.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

struct LevelCase {
    const char* name;
    int index;  // 0-based, as the stored level counter
    int enemies;
    int buildings;
    /// Units drop from a carrier: too fast for the scripted aim below, which does not lead.
    bool dropsIn = false;
};

/// Game seconds within which a player who does nothing must have lost.
constexpr double kIdleLossBudget = 90;

class SniperLevelTest : public StartSceneTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    /// The start scene with the stored counter at the case's level, run to the tap-to-start screen.
    void StartLevel() {
        engine::Preferences().SetInt("currentLevel", GetParam().index);
        Start();
        ASSERT_NE(Current(), nullptr);
    }

    RifleLevel* Current() { return dynamic_cast<RifleLevel*>(Level::Instance()); }

    bool ScopeButtonShown() { return ObjectActive("ScopeButton"); }

    /// Opens the scope and waits until the aiming input is on (the rig has zoomed in).
    void OpenScope() {
        ASSERT_TRUE(World().Click("ScopeButton"));
        ASSERT_TRUE(RunUntil([&] { return Current()->_playerInput->IsEnabled(); }, 1));
    }

    /// The collider the scope's centre ray meets now.
    const engine::Collider* InTheCrosshair() {
        engine::Camera* scope = Current()->_cameraController->ScopeCamera();
        const engine::Screen& screen = World().World().GetScreen();
        engine::Physics::SyncTransforms();
        auto hit = engine::Physics::CastRay(scope->ScreenRay(
            {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f}));
        return hit ? hit->collider : nullptr;
    }

    /// Turns the scope onto a weak point that can still be damaged and that the centre ray
    /// reaches; false when no living enemy offers one right now.
    bool AimAtAWeakPoint() {
        engine::Transform& scope = Current()->_cameraController->ScopeCamera()->GetTransform();
        for (const auto& enemy : Current()->_enemyManager->Enemies()) {
            if (!enemy) continue;
            for (const auto& point : enemy->_weakPoints) {
                if (!point || point->IsWeakPointDestroyed() || point->IsUnbreakable()) continue;
                scope.LookAt(point->GetTransform().Position());
                const engine::Collider* seen = InTheCrosshair();
                if (seen && &seen->Owner() == &point->Owner()) return true;
            }
        }
        return false;
    }
};

TEST_P(SniperLevelTest, IsWiredAndItsHudAnswersTaps) {
    const LevelCase& c = GetParam();
    StartLevel();
    EXPECT_EQ(LevelName(), "Level_0" + std::to_string(c.index + 1) + "(Clone)");
    EXPECT_EQ(World().Log().Count(engine::LogLevel::Error), 0);

    RifleLevel& level = *Current();
    ASSERT_TRUE(level._playerInput && level._cameraController && level._gameplayUI && level._enemyManager &&
                level._buildingManager && level._rifle);
    EXPECT_FALSE(level._levelGoal.empty());

    // The rig carries the main camera and waits where the rifle's view begins.
    BaseCamera* rig = BaseCamera::Instance();
    ASSERT_NE(rig, nullptr);
    CameraController& cameras = *level._cameraController;
    EXPECT_EQ(cameras.MainCamera(), rig->Camera());
    ASSERT_NE(cameras.ScopeCamera(), nullptr);
    EXPECT_FALSE(cameras.ScopeCamera()->Enabled());
    Rifle& rifle = *level._rifle;
    ASSERT_TRUE(rifle._bulletTemplate && rifle._bulletSpawnPoint && rifle._bulletData.Target &&
                rifle.BaseCameraPoint() && rifle.ScopeCameraPoint() && rifle.AfterScopeCameraPoint());
    EXPECT_TRUE(rifle.AfterScopeCameraPoint()->Owner().IsDescendantOf(cameras.ScopeCamera()->Owner()))
        << "the zoomed view must turn with the aim";
    EXPECT_LT(engine::Distance(rig->GetTransform().Position(), rifle.BaseCameraPoint()->Position()), 1e-3f);

    const GameplayUI& hud = *level._gameplayUI;
    EXPECT_TRUE(hud._mainPanel && hud._scope && hud._shoot && hud._scopeButton && hud._shootButton &&
                hud._levelGoalBackground && hud._levelGoal && hud._levelIndex && hud._textHit);
    ASSERT_EQ(hud._imagesForScope.size(), 6u) << "the lens, its four covers and the fire button";
    for (const auto& image : hud._imagesForScope)
        EXPECT_TRUE(image);

    EXPECT_EQ(static_cast<int>(level._buildingManager->_buildings.size()), c.buildings);
    ASSERT_EQ(static_cast<int>(level._enemyManager->Enemies().size()), c.enemies);
    for (const auto& enemy : level._enemyManager->Enemies()) {
        SCOPED_TRACE(enemy->Owner().Name());
        if (const auto* rocket = dynamic_cast<const Actor::RocketEnemy*>(enemy.Get())) {
            // A rocket flies a spline instead of waypoints.
            ASSERT_TRUE(rocket->_pathMover && rocket->_pathMover->path);
            EXPECT_TRUE(rocket->_pathMover->path->IsValid());
        } else {
            ASSERT_TRUE(enemy->_movement);
            EXPECT_FALSE(enemy->_movement->_wayPoints.empty());
            for (const auto& point : enemy->_movement->_wayPoints)
                EXPECT_TRUE(point);
        }
        ASSERT_FALSE(enemy->_weakPoints.empty());
        int breakable = 0;
        for (const auto& point : enemy->_weakPoints) {
            ASSERT_TRUE(point);
            const engine::Collider* collider = point->Owner().Get<engine::Collider>();
            ASSERT_NE(collider, nullptr) << point->Owner().Name() << " cannot be hit";
            EXPECT_FALSE(collider->IsTrigger());
            if (!point->IsUnbreakable()) breakable += point->_maxHP;
        }
        EXPECT_GE(breakable, enemy->MaxHealth()) << "the weak points cannot take all of its health";
    }

    // Tap to start, open the scope, fire: the shot resolves and a new one is offered.
    EXPECT_FALSE(ScopeButtonShown());
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    EXPECT_TRUE(ScopeButtonShown());
    OpenScope();
    EXPECT_FALSE(ScopeButtonShown());
    EXPECT_TRUE(ObjectActive("ShootButton"));
    EXPECT_EQ(hud._levelGoal->text.rfind("<b> Level " + std::to_string(c.index + 1) + "</b>\n", 0), 0u);
    ASSERT_TRUE(World().Click("ShootButton"));
    EXPECT_FALSE(ObjectActive("ShootButton"));
    ASSERT_TRUE(rifle._shootSound);
    EXPECT_TRUE(RunUntil([&] { return rifle._shootSound->IsPlaying(); }, 1)) << "the shot is heard";
    EXPECT_TRUE(RunUntil([&] { return World().Scene().FindFirst<Bullet>() != nullptr; }, 2)) << "no bullet";
    const auto* whoosh = World().Scene().FindFirst<Bullet>()->Owner().Get<engine::AudioSource>();
    ASSERT_NE(whoosh, nullptr);
    EXPECT_TRUE(whoosh->IsPlaying()) << "the bullet is heard in flight";
    EXPECT_TRUE(RunUntil([&] { return ScopeButtonShown(); }, 5)) << "the shot never resolved";
    EXPECT_FALSE(hud._textHit->text.empty());
}

TEST_P(SniperLevelTest, ADoingNothingPlayerLosesAndRestartBuildsTheLevelAgain) {
    StartLevel();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    RifleLevel* level = Current();
    const float delay = level->_delayBeforeLose;
    const int enemies = static_cast<int>(level->_enemyManager->Enemies().size());
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelEnded(); }, kIdleLossBudget))
        << "the enemies never finished their attack";
    EXPECT_EQ(static_cast<int>(level->_enemyManager->Enemies().size()), enemies) << "nobody shot anything";
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
    World().Seconds(delay - 0.1);
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
    World().Seconds(0.2);
    EXPECT_TRUE(IsOpen(Ui().levelLosePanel));
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));

    const std::string name = LevelName();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("LevelLoseRestartButton"); }, 2));
    World().Frames(30);
    ASSERT_TRUE(World().Click("LevelLoseRestartButton"));
    EXPECT_EQ(LevelName(), name);
    RifleLevel* rebuilt = Current();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, level);
    EXPECT_FALSE(rebuilt->IsLevelEnded());
    EXPECT_EQ(static_cast<int>(rebuilt->_enemyManager->Enemies().size()), enemies);
    EXPECT_TRUE(IsOpen(Ui().tapToStartPanel));
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
    World().Frames(30);
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    EXPECT_TRUE(ScopeButtonShown());
}

// A loss is never a surprise: the HUD counts the standing towers as they fall, each fall is
// announced by a warning while the robot still turns and aims, and the lose panel says what
// ended the attempt.
TEST_P(SniperLevelTest, ADoingNothingPlayerSeesTheThreatComingAndLearnsWhyTheyLost) {
    StartLevel();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    RifleLevel* level = Current();
    const BuildingManager& buildings = *level->_buildingManager;
    const engine::Text& towers = *Ui().playerStatusPanel.healthText;
    ASSERT_TRUE(level->_threatWarning) << "no warning line in the HUD";
    const ThreatWarning& warning = *level->_threatWarning;
    const auto shownCount = [&] { return towers.text; };
    const std::string all = std::to_string(GetParam().buildings);

    World().Frames(1);
    EXPECT_EQ(shownCount(), all + "/" + all);
    int standing = buildings.Standing();
    double warnedAt = -1;  // when the latest warning appeared
    bool wasShowing = false;
    bool warned = false;
    int falls = 0;
    while (!level->IsLevelEnded()) {
        ASSERT_LT(Now(), kIdleLossBudget) << "the enemies never finished their attack";
        World().Frames(1);
        if (warning.IsShowing() && !wasShowing) warnedAt = Now();
        wasShowing = warning.IsShowing();
        warned = warned || wasShowing;
        if (buildings.Standing() < standing) {
            standing = buildings.Standing();
            ++falls;
            SCOPED_TRACE("fall " + std::to_string(falls) + " at " + std::to_string(Now()));
            ASSERT_GE(warnedAt, 0) << "a tower fell without a warning";
            EXPECT_GT(Now() - warnedAt, 0.5) << "the warning came too late to answer it";
            EXPECT_LT(Now() - warnedAt, 6.0) << "the warning came long before the attack";
        }
        EXPECT_EQ(shownCount(), std::to_string(buildings.Standing()) + "/" + all);
    }
    EXPECT_TRUE(warned) << "the level was lost without any warning";
    EXPECT_FALSE(warning.IsShowing()) << "the warning outlives the level";

    const std::string expected =
        buildings.Standing() == 0 ? level->_buildingsLostText : level->_playerKilledText;
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(level->LossReason(), expected);
    ASSERT_TRUE(RunUntil([&] { return IsOpen(Ui().levelLosePanel); }, level->_delayBeforeLose + 0.5));
    EXPECT_EQ(World().Scene().FindFirst<LoseReason>(true)->_text->text, expected);
}

// The camera rig outlives the level: a player who loses while zoomed in and restarts starts the
// new attempt from the rifle's view, not from the old scope pose.
TEST_P(SniperLevelTest, ARestartAfterALossInTheScopeStartsAtTheRiflesView) {
    StartLevel();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    OpenScope();
    BaseCamera& rig = *BaseCamera::Instance();
    ASSERT_FLOAT_EQ(rig.Camera()->fieldOfView, RifleLevel::kScopeFieldOfView);
    RifleLevel* lost = Current();
    ASSERT_TRUE(
        RunUntil([&] { return IsOpen(Ui().levelLosePanel); }, kIdleLossBudget + lost->_delayBeforeLose));
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("LevelLoseRestartButton"); }, 2));
    World().Frames(30);
    ASSERT_TRUE(World().Click("LevelLoseRestartButton"));
    RifleLevel* level = Current();
    ASSERT_NE(level, lost);

    auto expectTheRiflesView = [&](const char* when) {
        SCOPED_TRACE(when);
        const engine::Transform& view = *level->_rifle->BaseCameraPoint();
        EXPECT_LT(engine::Distance(rig.GetTransform().Position(), view.Position()), 1e-3f);
        EXPECT_GT(std::abs(engine::Dot(rig.GetTransform().Rotation(), view.Rotation())), 0.9999f);
        EXPECT_FLOAT_EQ(rig.Camera()->fieldOfView, RifleLevel::kDefaultFieldOfView);
        EXPECT_FALSE(level->_playerInput->IsEnabled());
        EXPECT_FALSE(level->_gameplayUI->_scope->Owner().IsActiveInScene()) << "scope overlay";
    };
    expectTheRiflesView("behind the tap-to-start screen");
    World().Frames(30);
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    World().Frames(30);
    expectTheRiflesView("after the tap");
    EXPECT_TRUE(ScopeButtonShown());
}

TEST_P(SniperLevelTest, APlayerWhoHitsTheWeakPointsWins) {
    const LevelCase& c = GetParam();
    if (c.dropsIn) GTEST_SKIP() << "the bot's runs of this level (level_format_test) show it can be won";
    StartLevel();
    auto& player = *Leveling::PlayerDataController::Instance();
    const int money = player.Money();
    ASSERT_TRUE(World().Click("TapToPlayButton"));
    RifleLevel* level = Current();
    int shots = 0;
    while (!level->IsLevelEnded()) {
        ASSERT_LT(shots, 20) << "too many shots";
        ASSERT_TRUE(RunUntil([&] { return ScopeButtonShown() || level->IsLevelEnded(); }, 10));
        if (level->IsLevelEnded()) break;
        OpenScope();
        if (!AimAtAWeakPoint()) {
            // Every weak point is turned away for now: look again a little later.
            ASSERT_TRUE(RunUntil([&] { return AimAtAWeakPoint() || level->IsLevelEnded(); }, 10));
            if (level->IsLevelEnded()) break;
        }
        ASSERT_TRUE(World().Click("ShootButton"));
        ++shots;
        ASSERT_TRUE(RunUntil([&] { return ScopeButtonShown() || level->IsLevelEnded(); }, 10));
        EXPECT_EQ(level->_gameplayUI->_textHit->text, "Hit!");
    }
    EXPECT_TRUE(level->_enemyManager->Enemies().empty()) << "the level was lost";
    // The last bullet may still hold the game in slow motion: count game time.
    const double won = Now();
    ASSERT_TRUE(RunUntil([&] { return IsOpen(Ui().levelRewardPanel); }, level->_delayBeforeWin + 0.5));
    EXPECT_GE(Now() - won, level->_delayBeforeWin - 0.05);
    EXPECT_FALSE(IsOpen(Ui().levelLosePanel));
    EXPECT_EQ(Ui().levelRewardPanel.levelRewardTitleText->text, "LEVEL " + std::to_string(c.index + 1));
    EXPECT_EQ(player.Money(), money + RifleLevel::kWinMoney);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SniperLevelTest,
    ::testing::Values(LevelCase{"LaserRobot", 0, 1, 2}, LevelCase{"PunchRobot", 1, 1, 2},
                      LevelCase{"BothRobots", 2, 2, 3}, LevelCase{"Helicopters", 3, 2, 3},
                      LevelCase{"PlanesAndRocket", 4, 3, 2}, LevelCase{"RobotAndHelicopter", 5, 2, 2},
                      LevelCase{"Tanks", 6, 3, 3}, LevelCase{"DroppedFromTheSky", 7, 5, 2, true},
                      LevelCase{"TankDropAndRobot", 8, 4, 3, true}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::testing
