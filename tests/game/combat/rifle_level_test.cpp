/*
 * Plays short missions on the combat level and checks what the level controller does from mission
 * start to payout. Most tests tap to start, open the scope and shoot through the HUD, then look at
 * the camera rig, the health of the robots and the hit text. The outcome tests kill actors or
 * raise events directly, then let the win or lose delay pass and read the money and the analytics
 * lines. Waiting is done by running frames until a visible state changes, so the order of the
 * helper calls follows the order a player would act in.
 */
#include "game/combat/rifle_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/services/publisher_sdk.h"
#include "game/combat/building.h"
#include "game/combat/building_manager.h"
#include "tests/game/combat/combat_level.h"

namespace sniper::testing {
namespace {

/// Analytics lines of the running world with this event name.
int Events(const std::string& name) {
    int count = 0;
    for (const std::string& line : engine::PublisherSdk::Get().Lines()) {
        // The closing quote is part of the search, so a name that is merely the beginning of a
        // longer event name is not counted. The match depends on the line having no space around
        // the colon.
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos) ++count;
    }
    return count;
}

/// The angle (degrees) between where a camera looks and a world point.
float AngleTo(const engine::Camera& camera, engine::Vec3 point) {
    const engine::Transform& t = camera.GetTransform();
    return engine::Angle(t.Forward(), point - t.Position());
}

class RifleLevelTest : public CombatLevelTest {
protected:
    bool Active(const std::string& name) {
        // A missing object and a hidden one both give false, so an expected false would also pass
        // with a misspelt name.
        engine::SceneObject* object = world.Scene().FindObject(name, true);
        return object && object->IsActiveInScene();
    }

    // The extra frame lets the level react to the tap before the test goes on.
    void TapToStart() {
        gameManager->OnClick_TapToStart();
        world.Frames(1);
    }

    /// Opens the scope through the HUD and waits for the zoom.
    void OpenScope() {
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may only be consequences. Enabled input is the sign that the zoom is done.
        ASSERT_TRUE(world.Click("ScopeButton"));
        ASSERT_TRUE(RunUntil([this] { return playerInput->IsEnabled(); }, 30)) << "the zoom never came";
    }

    /// Fires through the HUD and waits until the shot has resolved (the scope button is back).
    void ShootAndResolve() {
        ASSERT_TRUE(world.Click("ShootButton"));
        ASSERT_TRUE(RunUntil([this] { return Active("ScopeButton"); })) << "no new shot was offered";
    }

    // Hits for all the points that are left, so it kills whether or not the weak point was damaged
    // before.
    static void Kill(Actor::WeakPoint& core) { core.GetHit(core.HP()); }
};

TEST_F(RifleLevelTest, MissionStartIsReportedAtCreationWithTheLevelNumber) {
    // The fixture has already created the level and run a frame, but nobody has tapped yet.
    ASSERT_EQ(Events("mission_started"), 1) << "reported before the player taps to start";
    EXPECT_NE(engine::PublisherSdk::Get().Lines().back().find("\"level\":1"), std::string::npos);

    // The reported number is the stored level plus one: 4 is reported as 5.
    mainData->currentLevel = 4;
    world.Scene().CreateObject("AnotherLevel").Add<RifleLevel>();
    ASSERT_EQ(Events("mission_started"), 2);
    EXPECT_NE(engine::PublisherSdk::Get().Lines().back().find("\"level\":5"), std::string::npos);
}

TEST_F(RifleLevelTest, GameStartShowsTheScopeButtonAndTheGoal) {
    // Hidden first, so that seeing the button afterwards proves the start brought it back.
    hud->HideScopeButton();
    TapToStart();
    EXPECT_TRUE(Active("ScopeButton"));
    EXPECT_EQ(hud->_levelGoal->text, "<b> Level 1</b>\nDestroy The Robot");
}

TEST_F(RifleLevelTest, ScopeGlidesToTheRifleThenZoomsAtTheFirstEnemy) {
    TapToStart();
    ASSERT_TRUE(world.Click("ScopeButton"));
    // Opening has two stages. Right after the click the rig glides to the scope point with input
    // still off; when input comes on, the rig has moved to the after-scope point with the zoomed
    // speed and field of view.
    EXPECT_EQ(rig->target.Get(), rifle->ScopeCameraPoint());
    EXPECT_FLOAT_EQ(rig->speedPosition, RifleLevel::kScopeGlideSpeed);
    EXPECT_FALSE(playerInput->IsEnabled());

    ASSERT_TRUE(RunUntil([this] { return playerInput->IsEnabled(); }, 30));
    EXPECT_EQ(rig->target.Get(), rifle->AfterScopeCameraPoint());
    EXPECT_FLOAT_EQ(rig->speedPosition, RifleLevel::kZoomedSpeed);
    EXPECT_FLOAT_EQ(rigCamera->fieldOfView, RifleLevel::kScopeFieldOfView);
    EXPECT_NEAR(engine::Distance(rig->GetTransform().Position(), rifle->AfterScopeCameraPoint()->Position()),
                0.0f, 1e-4f);
    EXPECT_LT(AngleTo(*scopeCamera, enemy->GetTransform().Position()), 0.01f);
}

TEST_F(RifleLevelTest, ScopeOpensAtTheFirstEnemyStillAlive) {
    TapToStart();
    // With the first enemy dead before the scope opens, the aim has to pass on to the second in
    // the list.
    Kill(*core);
    OpenScope();
    EXPECT_LT(AngleTo(*scopeCamera, secondEnemy->GetTransform().Position()), 0.01f);
}

TEST_F(RifleLevelTest, ShotReturnsTheViewAndOffersANewShotAfterTheHit) {
    TapToStart();
    OpenScope();
    ASSERT_TRUE(world.Click("ShootButton"));
    // The scope opens looking at the robot's position at z 20, and the core in front of it is what
    // the aim meets first, so the marker is attached to the core.
    EXPECT_EQ(marker->Parent(), &core->GetTransform()) << "the target is marked at the click";

    ASSERT_TRUE(RunUntil([this] { return !Active("Scope"); }, 120));
    EXPECT_FLOAT_EQ(rigCamera->fieldOfView, RifleLevel::kDefaultFieldOfView);
    EXPECT_EQ(rig->target.Get(), rifle->BaseCameraPoint());
    EXPECT_FALSE(playerInput->IsEnabled());
    // The view is back before the bullet has resolved, and no new shot may be offered in between.
    EXPECT_FALSE(Active("ScopeButton"));

    ASSERT_TRUE(RunUntil([this] { return Active("ScopeButton"); })) << "no new shot after the hit";
    EXPECT_EQ(enemy->Health(), 2);
    EXPECT_FALSE(rifleLevel->IsLevelEnded());
}

TEST_F(RifleLevelTest, ShotIntoABystanderIsShownAsAMistakeAndStillOffersANewShot) {
    TapToStart();
    OpenScope();
    // Aimed after opening, because opening the scope turns the camera to the first enemy and would
    // replace an earlier aim.
    AimAt(bystanderCore->GetTransform().Position());
    ShootAndResolve();
    EXPECT_EQ(bystander->Health(), 2) << "the bullet hit the bystander's weak point";
    EXPECT_EQ(hud->_textHit->text, rifleLevel->_bystanderHitText);
    EXPECT_EQ(hud->_textHit->color, hud->_badShootColor);
    EXPECT_FALSE(rifleLevel->IsLevelEnded());
    EXPECT_EQ(enemy->Health(), 3);
}

TEST_F(RifleLevelTest, MissIntoTheSkyOffersANewShot) {
    TapToStart();
    OpenScope();
    // Straight ahead but 59 m up over a distance of 20 m, about 71 degrees, which is far above the
    // boxes of the level.
    AimAt({0, 60, 20});
    ShootAndResolve();
    EXPECT_EQ(enemy->Health(), 3);
    EXPECT_EQ(hud->_textHit->text, "Miss!");
}

// Moving the robot to z 3 brings its core to z 2 with the front face at 1.5, one metre past the
// spawn point at 0.5.
TEST_F(RifleLevelTest, BulletFollowCameraStaysBackAfterAQuickHit) {
    // The robot one metre from the muzzle: the hit comes before the camera would follow the bullet.
    enemy->GetTransform().SetPosition({0, 1, 3});
    TapToStart();
    OpenScope();
    ASSERT_TRUE(world.Click("ShootButton"));
    ASSERT_TRUE(RunUntil([this] { return FindBullet() != nullptr; }, 120));
    engine::Ref<Bullet> bullet = FindBullet();
    ASSERT_TRUE(RunUntil([&] { return !bullet->IsFlying(); }, 60));
    // Longer than the 0.3 s after which the rig would start to follow, so a follow that was still
    // pending after the hit would show.
    world.Seconds(0.5);
    EXPECT_EQ(rig->target.Get(), rifle->BaseCameraPoint());
    EXPECT_FLOAT_EQ(rig->speedPosition, 1000);
}

TEST_F(RifleLevelTest, CameraRigRidesBehindTheBulletAndSnapsBackAtTheHit) {
    AimAt(enemy->GetTransform().Position());
    engine::Ref<Bullet> bullet = FireAndLaunch();
    // Measured in real time, because the game clock can be slowed while the bullet flies.
    const double launched = Clock().realTime;
    ASSERT_TRUE(RunUntil([&] { return rig->target.Get() == bullet->PointCamera(); }, 60));
    EXPECT_NEAR(Clock().realTime - launched, 0.3, 1.0 / 30.0) << "the rig follows after 0.3 real seconds";
    EXPECT_EQ(rig->updateType, UpdateType::PhysicsStep);
    // Low speeds make the rig trail softly behind the bullet; the 1000 expected after the hit
    // amounts to a snap.
    EXPECT_FLOAT_EQ(rig->speedPosition, 10);
    EXPECT_FLOAT_EQ(rig->speedRotation, 2);

    ASSERT_TRUE(RunUntil([&] { return !bullet->IsFlying(); }));
    EXPECT_EQ(rig->target.Get(), rifle->BaseCameraPoint());
    EXPECT_FLOAT_EQ(rig->speedRotation, 1000);
}

// ---- the outcome ----

struct OutcomeCase {
    // Also becomes the end of the test's name, so it must be unique and consist of letters, digits
    // or underscores.
    const char* name;
    /// What happens, in one frame, to the level of the fixture.
    std::function<void(RifleLevelTest&, Actor::WeakPoint&, Actor::WeakPoint&, Actor::Actor&)> act;
    bool won;
};

// GoogleTest finds this by overload and prints the name; without it a failing case would be shown
// as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class RifleLevelOutcomeTest : public RifleLevelTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RifleLevelOutcomeTest, OnlyTheFirstOutcomeCountsAndItsStepComesAfterTheDelay) {
    const OutcomeCase& c = GetParam();
    TapToStart();
    const int money = playerData->Money();
    // The whole act runs without a frame in between, so two outcomes in one row compete within the
    // same frame.
    c.act(*this, *core, *secondCore, *enemy);

    EXPECT_TRUE(rifleLevel->IsLevelEnded());
    EXPECT_FALSE(Active("MainPanel")) << "the HUD hides when the level ends";
    const float delay = c.won ? rifleLevel->_delayBeforeWin : rifleLevel->_delayBeforeLose;
    // Stops just short of the delay, at 0.95 s for a win and 1.95 s for a loss, when neither event
    // nor money may have come yet.
    world.Seconds(delay - 0.05);
    EXPECT_EQ(Events("mission_completed") + Events("mission_failed"), 0);
    EXPECT_EQ(playerData->Money(), money) << "the money is paid when the delayed step runs, not at the win";

    // Runs past both delays, so the step of a second, ignored outcome would also have had time to
    // show up.
    world.Seconds(3);
    EXPECT_EQ(Events("mission_completed"), c.won ? 1 : 0);
    EXPECT_EQ(Events("mission_failed"), c.won ? 0 : 1);
    EXPECT_EQ(playerData->Money(), money + (c.won ? RifleLevel::kWinMoney : 0));
}

void KillBoth(Actor::WeakPoint& first, Actor::WeakPoint& second) {
    first.GetHit(first.HP());
    second.GetHit(second.HP());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RifleLevelOutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "AllEnemiesKilled",
            [](RifleLevelTest&, Actor::WeakPoint& a, Actor::WeakPoint& b, Actor::Actor&) { KillBoth(a, b); },
            true},
        OutcomeCase{"PlayerKilled",
                    [](RifleLevelTest&, Actor::WeakPoint&, Actor::WeakPoint&, Actor::Actor& e) {
                        // Raised directly on the first enemy, so the loss does not depend on an
                        // enemy attacking.
                        e.PlayerKilled.Raise();
                    },
                    false},
        OutcomeCase{"PlayerKilledThenAllEnemiesKilled",
                    [](RifleLevelTest&, Actor::WeakPoint& a, Actor::WeakPoint& b, Actor::Actor& e) {
                        e.PlayerKilled.Raise();
                        // The level is already lost here; the kills must neither pay money nor
                        // report a completed mission.
                        KillBoth(a, b);
                    },
                    false},
        OutcomeCase{"AllEnemiesKilledThenPlayerKilled",
                    [](RifleLevelTest&, Actor::WeakPoint& a, Actor::WeakPoint& b, Actor::Actor& e) {
                        KillBoth(a, b);
                        // The reverse order: the win came first, so the death of the player no
                        // longer matters.
                        e.PlayerKilled.Raise();
                    },
                    true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(RifleLevelTest, OneEnemyLeftIsNoWin) {
    TapToStart();
    Kill(*core);
    // Three times the win delay of 1 s, so a win started by mistake would have been reported.
    world.Seconds(3);
    EXPECT_FALSE(rifleLevel->IsLevelEnded());
    EXPECT_EQ(Events("mission_completed"), 0);
}

TEST_F(RifleLevelTest, WinIsPaidEvenWhenTheLevelIsGoneByThen) {
    TapToStart();
    const int money = playerData->Money();
    // Copied now, because the controller is destroyed together with the level below and must not
    // be read afterwards.
    const float delay = rifleLevel->_delayBeforeWin;
    KillBoth(*core, *secondCore);
    // Destroyed after the win but before its delay has run out, so the payout has to happen
    // without the level's objects.
    engine::Destroy(*level);
    world.Seconds(delay + 0.1f);
    EXPECT_EQ(playerData->Money(), money + RifleLevel::kWinMoney);
    EXPECT_EQ(Events("mission_completed"), 1);
}

// The win's earned number goes over the last enemy killed while the main camera sees that
// place, and over the middle of the screen before any kill or when the place is out of view.
TEST_F(RifleLevelTest, EarnedNumberGoesOverTheLastKillWhileItIsInView) {
    TapToStart();
    const engine::Camera& camera = *engine::Camera::Main();
    // A function and not a stored point, since the middle of the screen lies elsewhere in the
    // world once the camera has turned.
    const auto centre = [&camera] {
        return camera.ViewportToWorld({0.5f, 0.5f, RifleLevel::kScreenCentreDepth});
    };
    EXPECT_FALSE(rifleLevel->LastKillPoint());
    EXPECT_EQ(rifleLevel->EarningPoint(), centre()) << "before any kill";

    // The second robot dies first, so the last kill is the first enemy and differs from the first
    // kill.
    Kill(*secondCore);
    Kill(*core);
    ASSERT_TRUE(rifleLevel->LastKillPoint());
    EXPECT_EQ(*rifleLevel->LastKillPoint(), enemy->CentrePivot()->Position()) << "the last one killed";
    EXPECT_EQ(rifleLevel->EarningPoint(), *rifleLevel->LastKillPoint());

    engine::Transform& view = rigCamera->GetTransform();
    // Turns the camera to face the opposite way, which puts the kill behind it while the last kill
    // point stays known.
    view.SetRotation(engine::LookRotation(-view.Forward(), engine::axis::Up));
    EXPECT_EQ(rifleLevel->EarningPoint(), centre()) << "the kill is behind the camera";
}

TEST_F(RifleLevelTest, LastProtectedBuildingLosesTheLevel) {
    // A second level with protected buildings, created the way the level manager makes copies.
    auto root = engine::SceneObject::Create("CityLevel");
    auto& city = root->Add<RifleLevel>();
    city._delayBeforeLose = 0.5f;
    auto& manager = root->AdoptChild(engine::SceneObject::Create("Buildings")).Add<BuildingManager>();
    auto& tower = root->AdoptChild(engine::SceneObject::Create("Tower")).Add<Building>();
    manager._buildings = {&tower};
    city._buildingManager = &manager;
    // Attached after the buildings are wired, so the level has its building manager when it enters
    // the scene. The fixture's own level is still there but has not ended, so the single failure
    // counted below comes from this one.
    world.Scene().Attach(std::move(root));

    // The tower is the one building in the list, so its fall leaves none to protect.
    tower.Destroy({0, 0, -10});
    EXPECT_TRUE(city.IsLevelEnded());
    // Just past this level's own lose delay of 0.5 s.
    world.Seconds(0.6);
    EXPECT_EQ(Events("mission_failed"), 1);
}

}  // namespace
}  // namespace sniper::testing
