/*
 * Checks how hits on weak points become actor damage, death and level events. A hit is clamped by
 * its weak point and lowers the actor's health; reaching zero runs the death path, which stops
 * movement, trail and indicators. ActorManager listens to its listed enemies, drops the dead ones
 * and relays damage, victory and the player's death. Probe actors count or record the virtual
 * calls, and the fixtures configure each object while it is inactive, because activation fills the
 * health and makes the subscriptions.
 */
#include "game/actors/actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/actor_manager.h"
#include "game/actors/arrow_pointer.h"
#include "game/actors/death_trigger.h"
#include "game/actors/health_bar.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::ActorManager;
using Actor::WeakPoint;

/// An actor that records its virtual calls and can finish an attack on the player.
class ProbeActor : public Actor::Actor {
public:
    // The base runs first, then the name is appended. Several probes may share one list, which
    // makes the order of calls across actors visible; with a null list nothing is recorded.
    void StartMoving() override {
        Actor::StartMoving();
        if (order) order->push_back(Owner().Name());
    }
    // Raises the report that ActorManager relays as PlayerKilled, without playing out a real
    // attack.
    void Attack() { KillPlayer(); }

    std::vector<std::string>* order = nullptr;
    int deaths = 0;
    int deathTriggers = 0;

protected:
    // Counts entries into the virtual and still runs the base, so the real death effects and the
    // Died event take place.
    void Die() override {
        ++deaths;
        Actor::Die();
    }
    void OnDeathTriggerEntered() override { ++deathTriggers; }
};

class ActorTest : public ActorFixture {
protected:
    // With the default single weak point of 1 point and a maximum health of 1, one GetHit(1)
    // kills. Weak point HP and actor health are separate pools, and either can run out first.
    ProbeActor& Probe(const std::string& name, int maxHealth, std::vector<int> weakPointHP = {1},
                      std::vector<Actor::WayPoint*> path = {}) {
        engine::SceneObject& object = Inactive(name);
        ProbeActor& actor =
            SetUpActor<ProbeActor>(object, maxHealth, std::move(path), std::move(weakPointHP));
        // Activation has to come last, since it sets the health from the maximum given above.
        object.SetActive(true);
        return actor;
    }
    // The index follows the order of weakPointHP and is not range checked.
    static WeakPoint& Weak(ProbeActor& actor, int index) { return *actor._weakPoints[index]; }
};

TEST_F(ActorTest, LosesTheClampedDamageOfItsWeakPointsAndDiesOnce) {
    // Health is 3 and the weak points hold 2 and 5. The hit of 4 is cut to 2, leaving 1; the next
    // hit of 1 brings the health to exactly 0.
    ProbeActor& actor = Probe("Robot", 3, {2, 5});
    std::vector<int> reports;
    int died = 0;
    actor.DamageReceived.Add(this, [&](int damage) { reports.push_back(damage); });
    actor.Died.Add(this, [&](Actor::Actor& dead) {
        EXPECT_EQ(&dead, &actor);
        ++died;
    });

    Weak(actor, 0).GetHit(4);  // only 2 points left to take
    EXPECT_EQ(actor.Health(), 1);
    EXPECT_EQ(died, 0);
    Weak(actor, 1).GetHit(1);
    EXPECT_EQ(actor.Health(), 0) << "exactly 0 kills";
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(actor.IsDead());

    Weak(actor, 0).GetHit(3);  // destroyed: reports 0
    Weak(actor, 1).GetHit(3);  // still has points: the dead actor's health goes below 0
    // The second weak point still holds 5 - 1 = 4 points after the killing hit, so the last 3 pass
    // through whole and health goes from 0 to -3.
    EXPECT_EQ(reports, (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(actor.Health(), -3);
    EXPECT_EQ(died, 1) << "hits after death are reported but do not kill again";
    // This counts calls of the virtual, while died counts the event; both must stay at one.
    EXPECT_EQ(actor.deaths, 1);
}

TEST_F(ActorTest, ActivationRestoresFullHealth) {
    // The weak point's 9 points outlast every hit here, so clamping plays no part. Health falls to
    // 4 - 3 = 1, the hit during inactivity goes unheard, and activation sets it back to 4.
    ProbeActor& actor = Probe("Robot", 4, {9});
    Weak(actor, 0).GetHit(3);
    EXPECT_EQ(actor.Health(), 1);
    actor.Owner().SetActive(false);
    Weak(actor, 0).GetHit(1);  // not listened to while inactive
    actor.Owner().SetActive(true);
    EXPECT_EQ(actor.Health(), 4);
}

TEST_F(ActorTest, DeathStopsTheWalkTheTrailAndTheIndicators) {
    Actor::WayPoint& far = WayPointAt("Far", {0, 0, 50});
    engine::SceneObject& object = Inactive("Robot");
    // One health point against two weak points means that a single hit kills while the other weak
    // point is intact, yet the indicators of both must go.
    ProbeActor& actor = SetUpActor<ProbeActor>(object, 1, {&far}, {1, 1});
    auto& trail = Object("Trail", {}, &object).Add<engine::ParticleSystem>();
    actor._trackVFX = &trail;
    engine::SceneObject& marker0 = Object("Marker0");
    engine::SceneObject& marker1 = Object("Marker1");
    Weak(actor, 0)._indicator = &marker0;
    Weak(actor, 1)._indicator = &marker1;
    object.SetActive(true);

    // The markers start active, so they are hidden first to prove that ShowArrowHelp really
    // switches them on again.
    actor.HideArrowHelp();
    EXPECT_FALSE(marker0.ActiveSelf());
    actor.ShowArrowHelp();
    EXPECT_TRUE(marker0.ActiveSelf());
    EXPECT_TRUE(marker1.ActiveSelf());

    actor.StartMoving();
    EXPECT_TRUE(trail.IsEmitting());
    tw.Seconds(0.5);
    Weak(actor, 0).GetHit(1);
    // No frame runs between the hit and these checks, so death must stop the trail and hide the
    // markers within the GetHit call itself. The waypoint is 50 units away, so any walking left
    // over would change the position in the second that follows.
    engine::Vec3 stopped = object.GetTransform().Position();
    EXPECT_GT(stopped.z, 1.0f);
    EXPECT_FALSE(trail.IsEmitting());
    EXPECT_FALSE(marker0.ActiveSelf());
    EXPECT_FALSE(marker1.ActiveSelf());
    tw.Seconds(1);
    EXPECT_EQ(object.GetTransform().Position(), stopped);
}

TEST_F(ActorTest, UnbreakableActorTakesNoDamageUntilMadeBreakable) {
    ProbeActor& actor = Probe("Robot", 2, {2, 2});
    actor.Unbreakable();
    Weak(actor, 0).GetHit(2);
    Weak(actor, 1).GetHit(2);
    EXPECT_EQ(actor.Health(), 2);
    actor.Breakable();
    // This hit kills only if the weak point still has its 2 points. Had the earlier hit used them
    // up, the clamped damage would be 0 and the health would stay at 2, so being unbreakable must
    // protect the weak points as well as the actor.
    Weak(actor, 1).GetHit(2);
    EXPECT_EQ(actor.Health(), 0);
}

TEST_F(ActorTest, StartingWithoutAWaypointPlaysOnlyTheTrail) {
    engine::SceneObject& object = Inactive("Robot");
    // The path is empty, so there is no leg to start and the index stays at -1, before the first
    // waypoint.
    ProbeActor& actor = SetUpActor<ProbeActor>(object, 1, {});
    auto& trail = Object("Trail", {}, &object).Add<engine::ParticleSystem>();
    actor._trackVFX = &trail;
    object.SetActive(true);

    actor.StartMoving();
    EXPECT_TRUE(trail.IsEmitting());
    EXPECT_EQ(actor._movement->WayPointIndex(), -1);
}

TEST_F(ActorTest, TrailStopsOnlyAtWaypointsWithActions) {
    // Each pass builds its own waypoint, actor and trail. The only difference is the Look action,
    // so the change in emission can come from nothing else.
    for (bool withActions : {false, true}) {
        SCOPED_TRACE(withActions ? "with actions" : "without actions");
        engine::SceneObject& target = Object("Target", {0, 0, 10});
        std::vector<WayPointAction> actions;
        if (withActions) actions.push_back(Action(WayPointAction::ActionType::Look, &target.GetTransform()));
        Actor::WayPoint& stop = WayPointAt("Stop", {0, 0, 1}, actions);
        engine::SceneObject& object = Inactive("Robot");
        ProbeActor& actor = SetUpActor<ProbeActor>(object, 1, {&stop});
        auto& trail = Object("Trail", {}, &object).Add<engine::ParticleSystem>();
        actor._trackVFX = &trail;
        object.SetActive(true);

        actor.StartMoving();
        tw.Seconds(1);
        EXPECT_EQ(trail.IsEmitting(), !withActions);
    }
}

TEST_F(ActorTest, OnlyTriggersMarkedAsDeathTriggersAreReported) {
    engine::SceneObject& object = Inactive("Robot");
    // The actor needs a collider and a body for physics to report trigger entries; the body is
    // kinematic, so the walk moves it rather than forces.
    object.Add<engine::BoxCollider>();
    object.Add<engine::RigidBody>().SetKinematic(true);
    Actor::WayPoint& end = WayPointAt("End", {0, 0, 10});
    ProbeActor& actor = SetUpActor<ProbeActor>(object, 1, {&end});
    object.SetActive(true);
    auto& plain = Object("Plain", {0, 0, 3}).Add<engine::BoxCollider>();
    plain.SetTrigger(true);
    engine::SceneObject& deadly = Object("Deadly", {0, 0, 6});
    deadly.Add<engine::BoxCollider>().SetTrigger(true);
    deadly.Add<Actor::DeathTrigger>();

    actor.StartMoving();
    tw.Seconds(0.45);  // past the plain volume only
    EXPECT_EQ(actor.deathTriggers, 0);
    // This carries the actor into the volume at z = 6. The count of 1 also shows that entry is
    // reported once, not for every frame spent inside.
    tw.Seconds(1.5);
    EXPECT_EQ(actor.deathTriggers, 1);
}

// Adds a manager to the actor fixture and counts three of its events, so a test can ignore the
// returned manager and read the counters.
class ActorManagerTest : public ActorTest {
protected:
    /// A manager created after its actors, as in a level file.
    ActorManager& Manager(std::vector<ProbeActor*> enemies, std::vector<ProbeActor*> bystanders = {}) {
        engine::SceneObject& object = Inactive("Enemies");
        auto& manager = object.Add<ActorManager>();
        for (ProbeActor* enemy : enemies)
            manager._enemies.emplace_back(enemy);
        for (ProbeActor* actor : bystanders)
            manager._nonKillableActors.emplace_back(actor);
        object.SetActive(true);
        // The counters subscribe after activation, so they see only what happens once the manager
        // is already running.
        manager.AllEnemiesKilled.Add(this, [this] { ++allKilled; });
        manager.PlayerKilled.Add(this, [this] { ++playerKilled; });
        manager.EnemyReceivedDamage.Add(this, [this] { ++damaged; });
        return manager;
    }

    int allKilled = 0;
    int playerKilled = 0;
    int damaged = 0;
};

TEST_F(ActorManagerTest, LevelIsWonWhenTheLastListedEnemyDies) {
    ProbeActor& first = Probe("First", 1);
    ProbeActor& second = Probe("Second", 1);
    ProbeActor& citizen = Probe("Citizen", 1);
    ActorManager& manager = Manager({&first, &second}, {&citizen});
    EXPECT_EQ(manager.GetFirstEnemy(), &first);

    // The citizen dies from this hit, but the manager neither counts the damage nor treats the
    // death as progress towards the win.
    Weak(citizen, 0).GetHit(1);
    EXPECT_EQ(damaged, 0) << "bystanders are not followed";
    Weak(first, 0).GetHit(1);
    EXPECT_EQ(allKilled, 0);
    EXPECT_EQ(manager.GetFirstEnemy(), &second) << "dead enemies leave the list";
    Weak(second, 0).GetHit(1);
    EXPECT_EQ(allKilled, 1);
    EXPECT_TRUE(manager.Enemies().empty());
    EXPECT_EQ(manager.GetFirstEnemy(), nullptr);

    Weak(second, 0).GetHit(1);  // a hit on the dead enemy's broken weak point
    EXPECT_EQ(allKilled, 1);
    // The three reports are the killing hits on First and Second and the 0-damage hit on the dead
    // Second. The manager therefore goes on hearing an enemy's damage after removing it from the
    // list.
    EXPECT_EQ(damaged, 3) << "every report counts, also of 0 damage";
}

TEST_F(ActorManagerTest, RelaysThePlayersDeathFromEnemiesOnly) {
    ProbeActor& enemy = Probe("Enemy", 1);
    ProbeActor& citizen = Probe("Citizen", 1);
    Manager({&enemy}, {&citizen});
    citizen.Attack();
    EXPECT_EQ(playerKilled, 0);
    enemy.Attack();
    EXPECT_EQ(playerKilled, 1);
}

TEST_F(ActorManagerTest, StartsEnemiesThenBystandersInListOrder) {
    std::vector<std::string> order;
    ProbeActor& b = Probe("B", 1);
    ProbeActor& a = Probe("A", 1);
    ProbeActor& c = Probe("C", 1);
    for (ProbeActor* actor : {&a, &b, &c})
        actor->order = &order;
    // The enemies are listed as B, A on purpose: sorting by name would give A, B, C and fail.
    ActorManager& manager = Manager({&b, &a}, {&c});
    manager.StartMoving();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(ActorManagerTest, GivesArrowsToEnemiesWithAPivotAndTakesThemBackAtDeath) {
    engine::SceneObject& canvas = Object("Arrows");
    engine::SceneObject& arrow = Object("Arrow", {}, &canvas);
    arrow.Add<engine::UiRect>();
    arrow.SetActive(false);
    auto& pointer = canvas.Add<ArrowPointer>();
    SetRefField(pointer, "_arrowImage", arrow.Get<engine::UiRect>());

    ProbeActor& pivoted = Probe("Pivoted", 1);
    ProbeActor& plain = Probe("Plain", 1);
    ProbeActor& citizen = Probe("Citizen", 1);
    engine::SceneObject& pivot = Object("Centre", {0, 3, 0}, &pivoted.Owner());
    pivoted._centrePivot = &pivot.GetTransform();
    // The citizen has a pivot too, so its missing arrow shows that being a listed enemy is
    // required as well as having a pivot.
    citizen._centrePivot = &Object("CitizenCentre", {}, &citizen.Owner()).GetTransform();
    // A target registered before the manager exists. It must be gone after the manager's
    // activation, or the count below would be 2.
    pointer.Add(engine::Ref<engine::Transform>(&Object("LeftOver").GetTransform()));

    Manager({&pivoted, &plain}, {&citizen});
    EXPECT_EQ(pointer.TargetCount(), 1) << "cleared, then only the enemy with a pivot";
    EXPECT_NE(pointer.ArrowOf(&pivot.GetTransform()), nullptr);

    // No frame runs before the count is read, so the arrow's target has to be removed during the
    // death itself.
    Weak(pivoted, 0).GetHit(1);
    EXPECT_EQ(pointer.TargetCount(), 0);
}

TEST_F(ActorManagerTest, HealthBarShowsOnlyAfterDamageWhileAlive) {
    // The weak point holds 10 points and the steps add up to 4, so no hit is clamped and the fill
    // follows the health alone.
    ProbeActor& actor = Probe("Robot", 4, {10});
    engine::SceneObject& barObject = Inactive("Bar");
    auto& image = Object("Fill", {}, &barObject).Add<engine::Image>();
    auto& bar = barObject.Add<Actor::HealthBar>();
    bar._actor = &actor;
    bar._healthBar = &image;
    // Activation makes the bar hide its own object at once, which the next check confirms.
    barObject.SetActive(true);
    EXPECT_FALSE(barObject.ActiveSelf());

    struct Step {
        int damage;
        bool shown;
        float fill;
    };
    // With a maximum of 4 the health runs 4, 3, 1, 0, giving fills of 1, 0.75, 0.25 and 0. Even a
    // hit of 0 damage reveals the bar, and the killing hit hides it again.
    for (Step step :
         {Step{0, true, 1.0f}, Step{1, true, 0.75f}, Step{2, true, 0.25f}, Step{1, false, 0.0f}}) {
        // At the first step the bar's object is inactive, so its subscription to the actor must
        // survive hiding itself; otherwise it could never reappear.
        Weak(actor, 0).GetHit(step.damage);
        EXPECT_EQ(barObject.ActiveSelf(), step.shown) << step.damage;
        EXPECT_FLOAT_EQ(image.FillAmount(), step.fill) << step.damage;
    }
}

}  // namespace
}  // namespace sniper::testing
