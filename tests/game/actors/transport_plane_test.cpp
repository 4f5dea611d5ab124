/*
 * Checks the timed opening and closing of a transport plane's door during flight. The fixture
 * assembles a plane with an animator, a trail and two delays, and a trigger log attached to the
 * animator records what was set and when. The tests start the flight, let time pass and compare
 * the log with the delays.
 */
#include "game/actors/transport_plane.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/particle_system.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::TransportPlane;

class TransportPlaneTest : public ActorFixture {
protected:
    // One frame at 60 per second plus a sliver for rounding; two of them, about 0.033 s, are the
    // slack allowed on each timer.
    static constexpr double kFrame = 1.0 / 60.0 + 1e-6;

    TransportPlane& Plane(std::vector<Actor::WayPoint*> path, float open, float close) {
        engine::SceneObject& object = Inactive("Transport", {0, 30, 0});
        TransportPlane& plane = SetUpActor<TransportPlane>(object, 1, std::move(path), {1});
        auto& animator = object.Add<engine::Animator>();
        triggers.Attach(
            animator, {std::string(TransportPlane::OpenTrigger), std::string(TransportPlane::CloseTrigger)});
        // The fields are filled in while the object is inactive, so the plane has its animator,
        // delays and trail before SetActive(true).
        plane._animator = &animator;
        plane._delayBeforeOpen = open;
        plane._delayBeforeClose = close;
        trail = &Object("Trail", {}, &object).Add<engine::ParticleSystem>();
        // With playOnAwake off, an emitting trail can be credited to StartMoving.
        trail->main.playOnAwake = false;
        plane._trackVFX = trail;
        object.SetActive(true);
        tw.Frames(1);
        return plane;
    }

    TriggerLog triggers;
    engine::ParticleSystem* trail = nullptr;
};

TEST_F(TransportPlaneTest, TheDoorOpensAndClosesOnItsTimersWhileThePlaneFliesOn) {
    struct Case {
        float open;
        float close;
    };
    for (Case c : {Case{0.5f, 1.0f}, Case{1.5f, 0.25f}}) {
        SCOPED_TRACE(::testing::Message() << c.open << " / " << c.close);
        triggers.entries.clear();
        Actor::WayPoint& end = WayPointAt("End", {0, 30, 100});
        TransportPlane& plane = Plane({&end}, c.open, c.close);
        const double start = Now();
        plane.StartMoving();
        EXPECT_TRUE(trail->IsEmitting()) << "the base flight, trail and all";
        tw.Seconds(c.open + c.close + 0.5);
        EXPECT_EQ(triggers.States(), (std::vector<std::string>{"Open", "Close"}));
        EXPECT_NEAR(triggers.TimeOf("Open") - start, c.open, 2 * kFrame);
        EXPECT_NEAR(triggers.TimeOf("Close") - start, c.open + c.close, 2 * kFrame);
        EXPECT_GT(plane.GetTransform().Position().z, 10);
        Scene().Clear();
    }
}

TEST_F(TransportPlaneTest, ShotDownWithTheDoorOpenItNeverClosesIt) {
    Actor::WayPoint& end = WayPointAt("End", {0, 30, 100});
    TransportPlane& plane = Plane({&end}, 0.5f, 1.0f);
    plane.StartMoving();
    // 0.8 s falls between the opening at 0.5 s and the closing due at 1.5 s; the 2 s after the hit
    // run past the latter.
    tw.Seconds(0.8);
    plane._weakPoints[0]->GetHit(1);
    tw.Seconds(2);
    EXPECT_EQ(triggers.States(), (std::vector<std::string>{"Open"}));
}

}  // namespace
}  // namespace sniper::testing
