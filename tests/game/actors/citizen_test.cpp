/*
 * Checks how a citizen picks a look, waits, runs, shows its text and dies, in a headless game
 * world. Each test gets its citizen from Make, which builds it inactive, fills its fields,
 * activates it and lets one frame pass; the tests of movement then call StartMoving. Handlers on
 * the citizen and its animators write into shared records, which the tests compare as game time
 * advances. The trigger logs belong to the citizen made last, so a test that makes several
 * destroys each one before the next.
 */
#include "game/actors/citizen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/actors/ragdoll_controller.h"
#include "tests/game/actors/actor_fixture.h"
#include "tests/game/actors/ragdoll_fixture.h"

namespace sniper::testing {
namespace {

using Actor::Citizen;

struct CitizenOptions {
    int looks = 3;
    bool text = true;
    bool loop = false;
    /// A ragdoll on every look / on the citizen's own object.
    bool lookRagdolls = false;
    bool ownRagdoll = false;
};

class CitizenTest : public ActorFixture {
protected:
    // Shorter than the text delay, so that there is a stretch in which the citizen runs without
    // its text.
    static constexpr float kRunDelay = 1;
    static constexpr float kTextDelay = 2;

    /// A citizen at the origin with `looks` looks, each an animator with the trigger "Run", and
    /// a text bubble kept outside it (so that it outlives the citizen).
    Citizen& Make(std::vector<Actor::WayPoint*> path, CitizenOptions options = {}) {
        engine::SceneObject& object = Inactive("Citizen");
        Citizen& citizen = SetUpActor<Citizen>(object, 1, std::move(path), {1});
        // Frees the logs that the previous citizen's animators report to, so that citizen must be
        // gone by now.
        logs.clear();
        for (int i = 0; i < options.looks; ++i) {
            engine::SceneObject& look = Object("Look" + std::to_string(i), {}, &object);
            auto& animator = look.Add<engine::Animator>();
            logs.push_back(std::make_unique<TriggerLog>());
            logs.back()->Attach(animator, {std::string(Citizen::RunTrigger)});
            if (options.lookRagdolls) {
                AddBodyPart(look, "Part", {0, 1, 0});
                look.Add<Actor::RagdollController>();
            }
            citizen._models.emplace_back(&animator);
        }
        if (options.ownRagdoll) object.Add<Actor::RagdollController>();
        // Made even when the citizen gets no text, so that a test can check that it stays off. It
        // starts disabled; seeing it enabled later means something turned it on.
        bubble = &Object("Bubble").Add<engine::Animator>();
        bubble->SetEnabled(false);
        if (options.text) citizen._textAnimator = bubble;
        citizen._loopMovement = options.loop;
        citizen._delayBeforeRun = kRunDelay;
        citizen._delayBeforeText = kTextDelay;
        // Only now, with every field filled, do the components come alive.
        object.SetActive(true);
        citizen._movement->OnWayPointReached.Add(
            this, [this](Actor::WayPoint& point) { reached.push_back(point.Owner().Name()); });
        citizen.Died.Add(this, [this](Actor::Actor&) { ++deaths; });
        tw.Frames(1);
        return citizen;
    }

    // Make adds one log and one model per turn of its loop, so the model index fits both lists.
    const TriggerLog& Chosen(const Citizen& citizen) const { return *logs.at(citizen.ModelIndex()); }

    // Held by pointer because each log's handler keeps the log's address, which must not change as
    // the list grows.
    std::vector<std::unique_ptr<TriggerLog>> logs;
    engine::Animator* bubble = nullptr;
    // Make does not reset this or the death count; a test that makes several citizens clears what
    // it reads.
    std::vector<std::string> reached;
    int deaths = 0;
};

TEST_F(CitizenTest, EachCitizenWearsOneOfItsLooksChosenAtRandom) {
    for (int looks : {1, 3}) {
        SCOPED_TRACE(looks);
        std::set<int> seen;
        // With even odds, 30 draws miss one of three looks about 1.6 times in 100,000 runs, so the
        // check on `seen` hardly ever fails by chance.
        for (int n = 0; n < 30; ++n) {
            Citizen& citizen = Make({}, {.looks = looks});
            const int chosen = citizen.ModelIndex();
            ASSERT_GE(chosen, 0);
            ASSERT_LT(chosen, looks);
            seen.insert(chosen);
            EXPECT_EQ(citizen._animator.Get(), citizen._models[chosen].Get());
            for (int i = 0; i < looks; ++i)
                EXPECT_EQ(citizen._models[i]->Owner().ActiveSelf(), i == chosen) << "look " << i;
            Scene().DestroyNow(citizen.Owner());
        }
        EXPECT_EQ(static_cast<int>(seen.size()), looks) << "every look turns up";
    }
}

TEST_F(CitizenTest, AfterItsDelaysItRunsAndShowsItsText) {
    Actor::WayPoint& a = WayPointAt("A", {0, 0, 3});
    Citizen& citizen = Make({&a});
    citizen.StartMoving();
    tw.Seconds(kRunDelay - 0.1);
    EXPECT_EQ(Chosen(citizen).Count(Citizen::RunTrigger), 0);
    EXPECT_LT(citizen.GetTransform().Position().z, 1e-4f) << "still standing";
    // Waits until at most about 1.4 s after the start, still short of the 2 s text delay, so the
    // bubble must be off in the next check.
    ASSERT_TRUE(RunUntil([&] { return Chosen(citizen).Count(Citizen::RunTrigger) == 1; }, 0.5));
    EXPECT_FALSE(bubble->Enabled()) << "the text comes later";
    ASSERT_TRUE(RunUntil([&] { return bubble->Enabled(); }, kTextDelay));
    // The point is 3 units away at speed 10, so it may well have been reached while the text was
    // awaited; `reached` keeps it.
    ASSERT_TRUE(RunUntil([&] { return !reached.empty(); }, 5));
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning) + tw.Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(CitizenTest, WithoutTextItStillRunsAndRaisesNoError) {
    Actor::WayPoint& a = WayPointAt("A", {0, 0, 3});
    Citizen& citizen = Make({&a}, {.text = false});
    citizen.StartMoving();
    ASSERT_TRUE(RunUntil([&] { return !reached.empty(); }, 5));
    EXPECT_FALSE(bubble->Enabled());
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning) + tw.Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(CitizenTest, DestroyedBeforeItsDelaysNothingHappensWhenTheyCome) {
    Actor::WayPoint& a = WayPointAt("A", {0, 0, 3});
    Citizen& citizen = Make({&a});
    citizen.StartMoving();
    Scene().DestroyNow(citizen.Owner());
    // Three seconds, past both delays. The citizen is gone, so from here on only the bubble and
    // the fixture's own records may be read.
    tw.Seconds(kTextDelay + 1);
    EXPECT_FALSE(bubble->Enabled());
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(CitizenTest, ShotDeadBeforeItsDelaysItNeitherRunsNorShowsItsText) {
    Actor::WayPoint& a = WayPointAt("A", {0, 0, 3});
    Citizen& citizen = Make({&a});
    citizen.StartMoving();
    // The only weak point has one hit point and the actor one health, so a single hit kills.
    citizen._weakPoints[0]->GetHit(1);
    const engine::Vec3 diedAt = citizen.GetTransform().Position();
    tw.Seconds(kTextDelay + 1);
    EXPECT_FALSE(bubble->Enabled()) << "no bubble over a body";
    EXPECT_TRUE(reached.empty());
    EXPECT_LT(engine::Distance(citizen.GetTransform().Position(), diedAt), 1e-3f) << "the dead do not run";
}

TEST_F(CitizenTest, RunsItsPathOnceOrOverAndOver) {
    struct Case {
        const char* name;
        bool loop;
        int wayPoints;
        std::vector<std::string> reached;
    };
    // A loop over a single point reports it once, not again and again.
    for (const Case& c :
         {Case{"once", false, 2, {"A", "B"}}, Case{"looping", true, 2, {"A", "B", "A", "B", "A", "B"}},
          Case{"looping one point", true, 1, {"A"}}}) {
        SCOPED_TRACE(c.name);
        reached.clear();
        std::vector<Actor::WayPoint*> path = {&WayPointAt("A", {0, 0, 2})};
        if (c.wayPoints > 1) path.push_back(&WayPointAt("B", {2, 0, 2}));
        Citizen& citizen = Make(path, {.loop = c.loop});
        citizen.StartMoving();
        // The result is ignored on purpose: only the two-point loop gets to six arrivals, the
        // other cases use up the 10 seconds, which gives an unwanted extra arrival time to show.
        RunUntil([&] { return reached.size() >= 6; }, 10);
        tw.Frames(10);
        // The loop may go on during the extra frames, so only the first six arrivals count; the
        // smaller size keeps the range valid when there are fewer.
        std::vector<std::string> first(reached.begin(),
                                       reached.begin() + std::min(reached.size(), size_t{6}));
        EXPECT_EQ(first, c.reached);
        Scene().DestroyNow(citizen.Owner());
        // After the citizen, whose movement refers to these points.
        for (Actor::WayPoint* point : path)
            Scene().DestroyNow(point->Owner());
    }
}

TEST_F(CitizenTest, ShotItFallsAsTheRagdollOfItsLookOrOfItselfOrJustDies) {
    struct Case {
        const char* name;
        bool lookRagdolls;
        bool ownRagdoll;
    };
    for (const Case& c :
         {Case{"look and own", true, true}, Case{"own only", false, true}, Case{"none", false, false}}) {
        SCOPED_TRACE(c.name);
        deaths = 0;
        Citizen& citizen = Make({}, {.lookRagdolls = c.lookRagdolls, .ownRagdoll = c.ownRagdoll});
        engine::Animator& look = *citizen._animator;
        // The look's ragdoll goes before the citizen's own. With neither, this is null and the
        // animator is expected to keep running.
        Actor::RagdollController* expected = c.lookRagdolls ? look.Owner().Get<Actor::RagdollController>()
                                                            : citizen.Get<Actor::RagdollController>();
        EXPECT_EQ(citizen.Ragdoll(), expected);

        citizen._weakPoints[0]->GetHit(1);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(look.Enabled(), expected == nullptr) << "the animator stops for the ragdoll";
        if (expected) {
            // Parts that are no longer kinematic are moved by the physics, which is what lets the
            // body fall.
            for (const auto& part : expected->RigidBodies())
                EXPECT_FALSE(part->IsKinematic());
        }
        Scene().DestroyNow(citizen.Owner());
        tw.Frames(1);
    }
}

}  // namespace
}  // namespace sniper::testing
