/*
 * Runs coroutine routines on a test world and checks when they start, resume, finish and get
 * destroyed. Routines and behaviours append to one shared log, which the fixture clears before
 * each test and the tests compare in order. The usual path is to start a routine on the host,
 * advance frames or seconds, then read the log, the running count or flags set by destructors. The
 * host logs a line after rendering, so tests that don't study that moment filter it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/routine.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Routine;
using Lines = std::vector<std::string>;

// Kept at namespace scope so that free coroutines, behaviours and the render module can write to
// it without a reference to the fixture.
std::vector<std::string> lines;

struct Host : engine::Behaviour {
    void OnAfterRender() override { lines.push_back("afterRender"); }
};

struct RenderProbe : engine::WorldModule {
    void OnRender(engine::World&) override { lines.push_back("render"); }
};

int64_t FrameNumber() {
    return engine::World::Current().GetClock().frameNumber;
}

Routine Steps() {
    lines.push_back("step1");
    co_await engine::WaitFrame{};
    lines.push_back("step2:" + std::to_string(FrameNumber()));
}

// Compares frame numbers from before and after the wait, so the log tells whether a zero wait let
// a frame pass.
Routine ZeroSeconds() {
    int64_t began = FrameNumber();
    co_await engine::WaitSeconds{0};
    lines.push_back(FrameNumber() > began ? "later frame" : "same frame");
}

Routine Scaled(float s) {
    co_await engine::WaitSeconds{s};
    lines.push_back("game");
}

Routine Unscaled(float s) {
    co_await engine::WaitRealSeconds{s};
    lines.push_back("real");
}

Routine EndOfFrame() {
    co_await engine::WaitEndOfFrame{};
    lines.push_back("endOfFrame");
}

// Has no exit of its own. The pointer is written on each resume, so the int must outlive the
// frames being run.
Routine CountPhysicsSteps(int* count) {
    for (;;) {
        co_await engine::WaitPhysicsStep{};
        ++*count;
    }
}

// The name is taken by value, so the coroutine frame holds its own copy across both waits.
Routine Inner(std::string name) {
    lines.push_back(name + ".begin");
    co_await engine::WaitSeconds{0.1f};
    co_await engine::WaitFrame{};
    lines.push_back(name + ".end");
}

// Awaiting a routine directly runs its first part at once and holds this one until it has
// finished, so "b" can't begin before "a" ends.
Routine Outer() {
    lines.push_back("outer.begin");
    co_await Inner("a");
    co_await Inner("b");
    lines.push_back("outer.end");
}

// Makes the destruction of a coroutine frame visible: the flag flips when the local holding it is
// destroyed.
struct Tracker {
    bool* destroyed;
    ~Tracker() { *destroyed = true; }
};

// The loop has no exit, so the tracker is destroyed only when the routine's frame is. Both
// pointers must stay valid until then.
Routine Forever(bool* destroyed, int* ticks) {
    Tracker tracker{destroyed};
    for (;;) {
        co_await engine::WaitFrame{};
        ++*ticks;
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines.clear();
        host = &tw.Scene().CreateObject("Host").Add<Host>();
    }
    // Drops exact matches of one entry and keeps the order of the rest.
    std::vector<std::string> Without(const std::string& noise) {
        std::vector<std::string> out;
        for (auto& l : lines) {
            if (l != noise) out.push_back(l);
        }
        return out;
    }
    TestWorld tw;
    Host* host;
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    int64_t frame = FrameNumber();
    auto handle = host->StartRoutine(Steps());
    EXPECT_EQ(lines, (Lines{"step1"}));
    EXPECT_TRUE(tw.World().Routines().IsRunning(handle));
    tw.Frames(1);
    tw.Frames(1);
    // The number logged equals the one read before the start: the counter still holds its old
    // value while the first frame resumes routines.
    EXPECT_EQ(Without("afterRender"), (Lines{"step1", "step2:" + std::to_string(frame)}))
        << "started between frames: the next frame is the first one";
    EXPECT_FALSE(tw.World().Routines().IsRunning(handle));
}

TEST_F(RoutineTest, ZeroSecondWaitNeverEndsInItsOwnFrame) {
    // Starts the routine from inside a frame, where a zero wait might otherwise be found complete
    // later in that same frame. The flag limits it to one start.
    struct StartsInFrame : engine::Behaviour {
        void OnFrame() override {
            if (!started) StartRoutine(ZeroSeconds());
            started = true;
        }
        bool started = false;
    };
    tw.Scene().CreateObject("S").Add<StartsInFrame>();
    tw.Frames(1);
    EXPECT_TRUE(Without("afterRender").empty());
    tw.Frames(1);
    EXPECT_EQ(Without("afterRender"), (Lines{"later frame"}));
}

TEST_F(RoutineTest, RealSecondsRunWhileGameTimeIsStopped) {
    tw.Clock().timeScale = 0;
    host->StartRoutine(Scaled(0.1f));
    host->StartRoutine(Unscaled(0.1f));
    // A whole real second passes but no game time, so only the real wait ends. The later 0.2 s at
    // scale 1 covers the 0.1 s game wait.
    tw.Seconds(1);
    EXPECT_EQ(Without("afterRender"), (Lines{"real"}));
    tw.Clock().timeScale = 1;
    tw.Seconds(0.2);
    EXPECT_EQ(Without("afterRender"), (Lines{"real", "game"}));
}

TEST_F(RoutineTest, SlowMotionStretchesGameSeconds) {
    tw.Clock().timeScale = 0.25f;
    host->StartRoutine(Scaled(0.5f));
    // At scale 0.25, 1.9 real seconds make 0.475 game seconds, short of 0.5. Another 0.15 brings
    // the total to 0.5125.
    tw.Seconds(1.9);
    EXPECT_TRUE(Without("afterRender").empty());
    tw.Seconds(0.15);
    EXPECT_EQ(Without("afterRender"), (Lines{"game"}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterRendering) {
    tw.World().AddModule<RenderProbe>();
    tw.Frames(1);
    lines.clear();
    host->StartRoutine(EndOfFrame());
    tw.Frames(1);
    // Compared unfiltered, since the place of "afterRender" in the order is part of what is
    // checked.
    EXPECT_EQ(lines, (Lines{"render", "afterRender", "endOfFrame"}));
}

TEST_F(RoutineTest, PhysicsStepWaitResumesOncePerStep) {
    int count = 0;
    host->StartRoutine(CountPhysicsSteps(&count));
    int64_t before = tw.Clock().physicsStepNumber;
    tw.Seconds(2);
    EXPECT_EQ(count, tw.Clock().physicsStepNumber - before);
    // Two seconds at the default step of 0.02 s. Comparing with the clock's own counter as well
    // shows one resume per step, however steps fall across frames.
    EXPECT_EQ(count, 100);
}

TEST_F(RoutineTest, NestedRoutinesRunInSequence) {
    host->StartRoutine(Outer());
    EXPECT_EQ(lines, (Lines{"outer.begin", "a.begin"}));
    tw.Seconds(1);
    EXPECT_EQ(Without("afterRender"),
              (Lines{"outer.begin", "a.begin", "a.end", "b.begin", "b.end", "outer.end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
    bool destroyed = false;
    int ticks = 0;
    host->StartRoutine(Forever(&destroyed, &ticks));
    host->SetEnabled(false);
    tw.Frames(3);
    EXPECT_EQ(ticks, 3) << "disabling keeps routines";
    host->Owner().SetActive(false);
    // Checked before another frame runs: deactivation must destroy the coroutine frame at once.
    // Reactivating later doesn't revive it, so the tick count stays at 3.
    EXPECT_TRUE(destroyed) << "the routine's locals were destroyed";
    host->Owner().SetActive(true);
    tw.Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(tw.World().Routines().Count(), 0);
    // An accepted start gives a handle with a non-zero generation, while the refused one below
    // converts to false.
    EXPECT_FALSE(host->StartRoutine(Steps()).generation == 0) << "active again: starts";
    host->Owner().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Steps())) << "inactive: refused";
}

TEST_F(RoutineTest, StopEndsARoutineEvenFromInsideItself) {
    bool destroyedA = false, destroyedB = false;
    int ticksA = 0, ticksB = 0;
    auto a = host->StartRoutine(Forever(&destroyedA, &ticksA));
    host->StartRoutine(Forever(&destroyedB, &ticksB));
    tw.Frames(1);
    host->StopRoutine(a);
    EXPECT_TRUE(destroyedA);
    host->StopRoutine(a);  // a second stop of an ended routine is harmless
    // An empty handle is accepted too and must leave the second routine running, which the tick
    // counts 1 and 2 confirm.
    host->StopRoutine({});
    tw.Frames(1);
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 2);
    host->StopAllRoutines();
    EXPECT_TRUE(destroyedB);

    struct SelfStopper : engine::Behaviour {
        static Routine Run(SelfStopper* self) {
            lines.push_back("before");
            // This routine is executing when it is stopped, so it runs on to its next co_await and
            // is not resumed after that. The call also happens inside StartRoutine, before the
            // handle has been returned.
            self->StopAllRoutines();
            lines.push_back("after stop, until the next wait");
            co_await engine::WaitFrame{};
            lines.push_back("never");
        }
    };
    lines.clear();
    auto& stopper = tw.Scene().CreateObject("Stopper").Add<SelfStopper>();
    stopper.StartRoutine(SelfStopper::Run(&stopper));
    tw.Frames(2);
    EXPECT_EQ(Without("afterRender"), (Lines{"before", "after stop, until the next wait"}));
    EXPECT_EQ(tw.World().Routines().Count(), 0);
}

Routine WaitsFor(engine::RoutineHandle other) {
    co_await engine::WaitRoutine{other};
    lines.push_back("other ended at " + std::to_string(FrameNumber()));
}

TEST_F(RoutineTest, WaitingOnAnotherStartedRoutine) {
    auto steps = host->StartRoutine(Steps());
    host->StartRoutine(WaitsFor(steps));
    tw.Frames(2);
    // Both numbers are 0, so the waiter resumes in the same frame in which the other routine
    // ended; a frame's delay would log 1.
    EXPECT_EQ(Without("afterRender"), (Lines{"step1", "step2:0", "other ended at 0"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    bool destroyed = false;
    int ticks = 0;
    host->StartRoutine(Forever(&destroyed, &ticks));
    engine::Destroy(host->Owner());
    // The checks come after one frame, so destruction may finish during that frame. The host
    // pointer must not be used from here on.
    tw.Frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(tw.World().Routines().Count(), 0);
}

}  // namespace
}  // namespace sniper::testing
