/*
 * Fires the rifle in the small combat level and follows the bullet from launch through contact to
 * removal. Each outcome is read from several sides at once: the HUD text and colour, the rifle's
 * miss event, the core's damage reports and health, and the time scale. A weak-point hit leaves
 * the stopped bullet in place for a delay, while a body hit or an expired lifetime removes it and
 * counts as a miss. Because the flight runs in slow motion, durations are measured on the
 * real-time clock.
 */
#include "game/combat/bullet.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/math/vector.h"
#include "tests/game/combat/combat_level.h"

namespace sniper::testing {
namespace {

// Near face of the core: it is a 1 m box centred at 19, so the face lies at 18.5.
constexpr float kCoreFront = kCoreZ - 0.5f;
/// Real seconds of slack for checks against real-time delays: a frame and a physics step.
constexpr double kSlack = 1.0 / 60.0 + 0.02;

const engine::Vec3 kCoreCentre{0, 1, kCoreZ};

class BulletTest : public CombatLevelTest {
protected:
    // The base constructor has already built the level, so the rifle exists and can be subscribed
    // to here.
    BulletTest() {
        rifle->BulletDestroyedWithoutHit.Add(this, [this] { ++misses; });
    }

    /// Runs until the bullet has touched something; false when it never did.
    bool RunToContact(const engine::Ref<Bullet>& bullet) {
        // A body hit destroys the bullet and a weak-point hit only stops it, so both an empty
        // reference and a bullet at rest end the wait. A bullet whose lifetime ran out is gone
        // too, so callers check the outcome afterwards.
        return RunUntil([&] { return !bullet || !bullet->IsFlying(); });
    }

    std::string HitText() const { return hud->_textHit->text; }
    engine::Color HitColour() const { return hud->_textHit->color; }

    int misses = 0;
};

TEST_F(BulletTest, SlowMotionLastsExactlyAsLongAsTheBullet) {
    AimAt(kCoreCentre);
    Fire();
    EXPECT_EQ(FindBullet(), nullptr) << "the bullet comes 0.1 s after the release";
    EXPECT_EQ(TimeScale(), 1.0f);
    engine::Ref<Bullet> bullet = FireAndLaunch();
    ASSERT_TRUE(bullet);

    EXPECT_EQ(TimeScale(), kSlowScale);
    // The physics step shrinks with the time scale. Were it left at full length, a quarter-speed
    // world would get a quarter of the steps per real second and move in visible jerks.
    EXPECT_FLOAT_EQ(Clock().physicsStep, kSlowScale * TimeManager::FixedDeltaTimeMultiplier);
    const int64_t stepsBefore = Clock().physicsStepNumber;
    // The bullet covers 40 × 0.25 = 10 units in this second and has 18 to go to the core, so it is
    // still flying while the steps are counted.
    world.Seconds(1.0);
    EXPECT_NEAR(static_cast<double>(Clock().physicsStepNumber - stepsBefore), 50.0, 1.0)
        << "physics keeps 50 steps per real second in slow motion";

    ASSERT_TRUE(RunToContact(bullet));
    ASSERT_TRUE(bullet) << "a weak-point hit keeps the bullet for a while";
    while (bullet) {
        // Checked in each frame of the delay, so slow motion cannot drop out and come back
        // unnoticed.
        EXPECT_EQ(TimeScale(), kSlowScale) << "slow motion ended before the bullet did";
        world.Frames(1);
    }
    EXPECT_EQ(TimeScale(), 1.0f) << "normal speed returns in the frame the bullet is destroyed";
    EXPECT_FLOAT_EQ(Clock().physicsStep, TimeManager::FixedDeltaTimeMultiplier);
}

TEST_F(BulletTest, AimRayPinsTheMarkerToWhatItHits) {
    AimAt(kCoreCentre);
    rifle->CalculateBulletTarget(*scopeCamera);
    EXPECT_EQ(marker->Parent(), &core->GetTransform()) << "the marker travels with what was hit";
    EXPECT_NEAR(engine::Distance(marker->Position(), {0, 1, kCoreFront}), 0.0f, 1e-3f);
    EXPECT_FALSE(world.Log().Contains("sniped")) << "a trace line, off in the shipped game";
    // The trace line depends on this switch, so the same aim is repeated with it on.
    Rifle::Debug::Channel().isDebug = true;
    rifle->CalculateBulletTarget(*scopeCamera);
    EXPECT_TRUE(world.Log().Contains("Rifle: sniped RobotCore"));

    // High over the robots: where the ray passes the core's depth it is already about 55 units up,
    // so it meets nothing.
    AimAt({0, 60, 20});
    rifle->CalculateBulletTarget(*scopeCamera);
    const engine::Screen& screen = world.World().GetScreen();
    const engine::Ray ray = scopeCamera->ScreenRay({screen.width * 0.5f, screen.height * 0.5f});
    // The earlier aim had attached the marker to the core; a miss has to release it again.
    EXPECT_EQ(marker->Parent(), nullptr);
    EXPECT_NEAR(engine::Distance(marker->Position(), ray.GetPoint(Rifle::kMissDistance)), 0.0f, 1e-3f)
        << "a shot into the sky aims 200 units along the ray";
}

TEST_F(BulletTest, ShotIntoTheSkyIsAMissAfterItsLifetime) {
    AimAt({0, 60, 20});
    engine::Ref<Bullet> bullet = FireAndLaunch();
    ASSERT_TRUE(bullet);
    const double launched = Clock().realTime;
    const float lifeTime = bullet->_lifeTime;

    // Stops one slack short of the lifetime, to show that the bullet is not removed early.
    world.Seconds(lifeTime - kSlack);
    EXPECT_TRUE(bullet);
    EXPECT_EQ(misses, 0);
    EXPECT_NE(HitText(), "Miss!");

    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 30));
    EXPECT_NEAR(Clock().realTime - launched, lifeTime, kSlack);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(HitText(), "Miss!");
    EXPECT_EQ(HitColour(), hud->_badShootColor);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(BulletTest, MarkerLeftInTheSkyGoesWithTheLevel) {
    AimAt({0, 60, 20});
    // This aim hits nothing, so the marker has no parent and would not be destroyed as a child of
    // the level.
    rifle->CalculateBulletTarget(*scopeCamera);
    engine::Ref<engine::Transform> detached(marker);
    engine::Destroy(*level);
    // Destroy is carried out with the frame, not inside the call.
    world.Frames(1);
    EXPECT_FALSE(detached) << "the detached marker outlived its level";
}

TEST_F(BulletTest, BodyHitIsAMissAndTheBulletGoesAtOnce) {
    int damageReports = 0;
    core->DamageReceived.Add(this, [&](int) { ++damageReports; });
    // A point on the body's front face at z 20.5. The ray passes the core's front at x of about
    // 2.26, well clear of its half width of 0.5.
    AimAt({2.5f, 1, kBodyZ - 0.5f});
    engine::Ref<Bullet> bullet = FireAndLaunch();
    ASSERT_TRUE(RunToContact(bullet));
    world.Frames(1);

    EXPECT_FALSE(bullet);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(HitText(), "Miss!");
    EXPECT_EQ(HitColour(), hud->_badShootColor);
    EXPECT_EQ(damageReports, 0) << "only weak points take damage";
    EXPECT_EQ(core->HP(), 3);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(BulletTest, FastBulletStopsAtTheSurfaceOfWhatItHits) {
    // 25 m per physics step in slow motion: far more than the core is thick.
    rifle->_bulletData.Speed = 5000;
    AimAt(kCoreCentre);
    engine::Ref<Bullet> bullet = FireAndLaunch();
    ASSERT_TRUE(RunToContact(bullet));
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->GetTransform().Parent(), &core->GetTransform());
    // The whole flight of 18 units is shorter than one 25-unit step, so a plain move would end
    // behind the core. The bullet has to be put back on the surface it crossed.
    EXPECT_NEAR(bullet->GetTransform().Position().z, kCoreFront, 0.01f);
    EXPECT_EQ(HitText(), "Hit!");
}

TEST_F(BulletTest, BulletFollowsAMovingTarget) {
    AimAt(kCoreCentre);
    // Aiming made the marker a child of the core, so moving the robot after the launch carries the
    // bullet's target along. The core then spans x from 1 to 2.
    engine::Ref<Bullet> bullet = FireAndLaunch();
    // Sideways by more than the core is wide: a straight flight would strike the body.
    enemy->GetTransform().SetPosition({1.5f, 1, 20});
    ASSERT_TRUE(RunToContact(bullet));
    EXPECT_EQ(HitText(), "Hit!");
    EXPECT_EQ(core->HP(), 2);
    EXPECT_EQ(misses, 0);
}

TEST_F(BulletTest, DamageUpgradeDuringTheLevelAppliesToTheNextShot) {
    core->_maxHP = 10;
    playerData->AddMoney(10000);
    playerData->IncreaseDamage();
    const int upgraded = playerData->Damage();
    // An unimproved hit deals 1, so the test proves something only when the upgrade is above that.
    ASSERT_GT(upgraded, 1);

    // A value that no hit reports, so a missing report cannot pass for a result.
    int damage = -1;
    core->DamageReceived.Add(this, [&](int value) { damage = value; });
    AimAt(kCoreCentre);
    engine::Ref<Bullet> bullet = FireAndLaunch();
    EXPECT_EQ(bullet->Data().Damage, upgraded);
    ASSERT_TRUE(RunToContact(bullet));
    EXPECT_EQ(damage, upgraded);
}

TEST_F(BulletTest, FixedTimeFlightLastsItsTimeWhateverTheDistance) {
    rifle->_bulletData.useFixedTime = true;
    // Shorter than the bullet's 2 s lifetime, so the arrival comes before the bullet would expire.
    rifle->_bulletData.Time = 1.5f;
    for (float robotZ : {20.0f, 80.0f}) {
        SCOPED_TRACE(robotZ);
        enemy->GetTransform().SetPosition({0, 1, robotZ});
        // The core sits one unit in front of the robot. At normal speed its front, 18 or 78 units
        // from the muzzle, would take 1.8 or 7.8 real seconds to reach; here both take 1.5.
        AimAt({0, 1, robotZ - 1});
        engine::Ref<Bullet> bullet = FireAndLaunch();
        ASSERT_TRUE(bullet);
        const double launched = Clock().realTime;
        ASSERT_TRUE(RunToContact(bullet));
        EXPECT_NEAR(Clock().realTime - launched, 1.5, kSlack);
        // The old bullet has to be gone before the next round, or FindBullet could return it in
        // place of the new one.
        ASSERT_TRUE(RunUntil([&] { return !bullet; }, 200));
    }
}

// ---- hits on a weak point, by its state ----

struct WeakPointCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Brings the core into the state under test before the shot.
    std::function<void(Actor::WeakPoint&)> prepare;
    const char* text;
    bool good;
    int damage;
    int hpAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const WeakPointCase& c, std::ostream* os) {
    *os << c.name;
}

class WeakPointHitTest : public BulletTest, public ::testing::WithParamInterface<WeakPointCase> {};

TEST_P(WeakPointHitTest, ShowsItsTextDealsItsDamageAndKeepsTheBulletForTheDelay) {
    const WeakPointCase& c = GetParam();
    c.prepare(*core);
    std::vector<int> reports;
    // Subscribed after prepare, so whatever that does to the core stays out of the list.
    core->DamageReceived.Add(this, [&](int value) { reports.push_back(value); });

    AimAt(kCoreCentre);
    engine::Ref<Bullet> bullet = FireAndLaunch();
    ASSERT_TRUE(RunToContact(bullet));
    const double contact = Clock().realTime;
    world.Frames(1);

    EXPECT_EQ(HitText(), c.text);
    EXPECT_EQ(HitColour(), c.good ? hud->_goodShootColor : hud->_badShootColor);
    EXPECT_TRUE(hitTextAnimator->IsInState("Show"));
    // Exactly one report is expected, even when the damage is 0.
    EXPECT_EQ(reports, std::vector<int>{c.damage});
    EXPECT_EQ(core->HP(), c.hpAfter);
    EXPECT_EQ(misses, 0) << "a weak-point hit is resolved by the damage report, not the miss event";
    // The model disappears at once, while the bullet object stays for the delay and keeps slow
    // motion going.
    EXPECT_FALSE(bullet->_model->ActiveSelf());

    const float delay = bullet->Data().DestroyDelayAfterHit;
    // The frames already run since contact are taken off, so the wait ends one slack before the
    // delay is over.
    world.Seconds(delay - kSlack - (Clock().realTime - contact));
    EXPECT_TRUE(bullet) << "removed before its delay";
    EXPECT_EQ(TimeScale(), kSlowScale);
    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 10));
    EXPECT_NEAR(Clock().realTime - contact, delay, kSlack);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// The core starts with 3 health: an ordinary hit leaves 2, an unbreakable core keeps 3, and
// GetHit(3) has emptied the destroyed one before the bullet arrives.
INSTANTIATE_TEST_SUITE_P(
    States, WeakPointHitTest,
    ::testing::Values(WeakPointCase{"Intact", [](Actor::WeakPoint&) {}, "Hit!", true, 1, 2},
                      WeakPointCase{"Unbreakable", [](Actor::WeakPoint& p) { p.Unbreakable(); },
                                    "Not punched!", false, 0, 3},
                      WeakPointCase{"Destroyed", [](Actor::WeakPoint& p) { p.GetHit(3); }, "Miss!", false, 0,
                                    0}),
    [](const ::testing::TestParamInfo<WeakPointCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::testing
