/*
 * Drives the static CoroutineActions calls against a simulated world and checks in which frame,
 * and how often, each callback runs. Each test starts routines, steps the clock with Frames or
 * Seconds, then compares counters that the lambdas changed by reference. The fixture puts one
 * CoroutineActions component in the scene to host the routines; the test without a host builds its
 * own world. Started routines advance only while the world is stepped, so an expectation placed
 * before the first step shows what happened inside the call itself.
 */
#include "game/foundation/coroutine_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::RoutineHandle;

// Gives each test its own world with one active host, so ids and routines start fresh. Members
// initialise in declaration order, and host is created through tw, so tw has to stay first.
class CoroutineActionsTest : public ::testing::Test {
protected:
    int64_t Frame() { return tw.Clock().frameNumber; }

    TestWorld tw;
    CoroutineActions& host = tw.Scene().CreateObject("Actions").Add<CoroutineActions>();
};

// Starts work from inside a frame's update, where an end-of-frame wait still ends in the same
// frame: the place where a per-frame loop without its guard runs twice.
struct StartsInFrame : engine::Behaviour {
    std::function<void()> start;
    void OnFrame() override {
        // OnFrame comes every frame, but the exchange empties start before the callable runs, so
        // the work starts once. The moved-out callable lives until the call ends.
        if (start) std::exchange(start, nullptr)();
    }
};

TEST_F(CoroutineActionsTest, ZeroDelayRunsInALaterFrameNeverInsideTheCall) {
    int runs = 0;
    CoroutineActions::ExecuteAction(0, [&] { ++runs; });
    CoroutineActions::ExecuteActionUnscaled(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    tw.Frames(1);
    EXPECT_EQ(runs, 2);
}

// The real delay of 0.5 s is still pending at 0.4 s and over at 0.6 s. The scaled one gains
// nothing in those 3.6 s at time scale 0, and needs its whole 0.5 s after the scale returns to 1.
TEST_F(CoroutineActionsTest, StoppedGameTimeHoldsScaledDelaysButNotRealOnes) {
    bool scaled = false, real = false;
    tw.Clock().timeScale = 0;
    CoroutineActions::ExecuteAction(0.5f, [&] { scaled = true; });
    CoroutineActions::ExecuteActionUnscaled(0.5f, [&] { real = true; });
    tw.Seconds(0.4);
    EXPECT_FALSE(real);
    tw.Seconds(0.2);
    EXPECT_TRUE(real);
    tw.Seconds(3);
    EXPECT_FALSE(scaled);
    tw.Clock().timeScale = 1;
    tw.Seconds(0.6);
    EXPECT_TRUE(scaled);
}

TEST_F(CoroutineActionsTest, ConditionAlreadyFalseRunsNothingButTheEndAction) {
    int actions = 0, ends = 0;
    CoroutineActions::DoActionUntilConditionIsTrue([] { return false; }, [&] { ++actions; });
    // The first call omits the end action and this one passes it, so the single end counted below
    // comes from here. The condition is tested before the first action, which leaves actions at 0.
    CoroutineActions::DoActionUntilConditionIsTrue([] { return false; }, [&] { ++actions; }, [&] { ++ends; });
    tw.Frames(3);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(CoroutineActionsTest, LoopRunsOncePerFrameStartingInTheCallingFrame) {
    // Started between frames (which belongs to the coming frame) and from inside a frame: either
    // way the action runs in the calling frame and then exactly once in each following frame.
    std::vector<int64_t> outside, inside;
    CoroutineActions::DoActionUntilConditionIsTrue([] { return true; }, [&] { outside.push_back(Frame()); });
    // Read before any step, so this is the number of the coming frame, the one in which the
    // starter's OnFrame will also run. Both loops can therefore be held against the same three
    // numbers.
    const int64_t first = Frame();
    auto& starter = tw.Scene().CreateObject("Starter").Add<StartsInFrame>();
    starter.start = [&] {
        CoroutineActions::DoActionUntilConditionIsTrue([] { return true; },
                                                       [&] { inside.push_back(Frame()); });
    };
    tw.Frames(3);
    EXPECT_EQ(outside, (std::vector<int64_t>{first, first + 1, first + 2}));
    EXPECT_EQ(inside, (std::vector<int64_t>{first, first + 1, first + 2}));
}

TEST_F(CoroutineActionsTest, ClearingTheFlagInsideTheActionEndsTheLoopWithTheEndAction) {
    int runs = 0, ends = 0;
    bool keepGoing = true;
    // The action yields true for runs 1 and 2 and false for run 3. The loop ends there, and the
    // other frames of the ten add neither a run nor a second end action.
    CoroutineActions::DoActionUntilConditionIsTrue([&] { return keepGoing; }, [&] { keepGoing = ++runs < 3; },
                                                   [&] { ++ends; });
    tw.Frames(10);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(ends, 1);
}

TEST_F(CoroutineActionsTest, SecondIdTaggedStartInOneFrameIsRefused) {
    int first = 0, second = 0;
    RoutineHandle a = CoroutineActions::DoActionUntilConditionIsTrue(
        1, [] { return true; }, [&] { ++first; });
    // No frame has passed since the first start with id 1, so this one gets an empty handle and
    // its action never runs. The record for the id keeps the first routine.
    RoutineHandle b = CoroutineActions::DoActionUntilConditionIsTrue(
        1, [] { return true; }, [&] { ++second; });
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(CoroutineActions::CoroutineDict().at(1).coroutine, a);
    tw.Frames(2);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(tw.World().Routines().IsRunning(a));
}

TEST_F(CoroutineActionsTest, IdTaggedStartInALaterFrameReplacesTheEarlierRoutine) {
    int first = 0, second = 0, other = 0;
    RoutineHandle a = CoroutineActions::DoActionUntilConditionIsTrue(
        1, [] { return true; }, [&] { ++first; });
    CoroutineActions::DoActionUntilConditionIsTrue(
        2, [] { return true; }, [&] { ++other; });
    tw.Frames(1);
    RoutineHandle b = CoroutineActions::DoActionUntilConditionIsTrue(
        1, [] { return true; }, [&] { ++second; });
    EXPECT_TRUE(b);
    // Checked before the next step: the replaced routine already counts as not running when the
    // new start returns.
    EXPECT_FALSE(tw.World().Routines().IsRunning(a));
    const int firstRuns = first;
    tw.Frames(3);
    EXPECT_EQ(first, firstRuns) << "the replaced routine runs its action no more";
    EXPECT_EQ(second, 3);
    // Id 2 ran in the one frame before the replacement and in the three after it, 1 + 3 = 4.
    EXPECT_EQ(other, 4) << "another id is not touched";
}

TEST_F(CoroutineActionsTest, IdTaggedRestartFromInsideItsOwnActionEndsTheOldRun) {
    // The old run is inside its action when the new one takes over: the check after the
    // action ends it although its stop can only take effect at its next wait.
    int oldRuns = 0, newRuns = 0;
    bool restart = false;
    CoroutineActions::DoActionUntilConditionIsTrue(
        7, [] { return true; },
        [&] {
            ++oldRuns;
            if (restart) {
                restart = false;
                // Runs while the old routine is still on the call stack. Being in a later frame
                // than the first start with id 7, it is accepted as a replacement and not refused
                // as a second start.
                CoroutineActions::DoActionUntilConditionIsTrue(
                    7, [] { return true; }, [&] { ++newRuns; });
            }
        });
    tw.Frames(1);
    restart = true;
    tw.Frames(1);
    const int oldAfterRestart = oldRuns;
    tw.Frames(3);
    EXPECT_EQ(oldRuns, oldAfterRestart);
    // One run in the frame of the restart and one in each of the three frames after it.
    EXPECT_EQ(newRuns, 4);
}

TEST_F(CoroutineActionsTest, IdTaggedRecordStaysAfterItsRoutineEndedAndIsReplacedLater) {
    int runs = 0;
    CoroutineActions::DoActionUntilConditionIsTrue(
        3, [] { return false; }, [&] { ++runs; });
    tw.Frames(1);
    ASSERT_EQ(CoroutineActions::CoroutineDict().count(3), 1u);
    // The routine ended at once because its condition was false, yet its record remains with the
    // frame of its start. A leftover record does not block the id: the start in frame 1 gets a
    // handle and overwrites it.
    EXPECT_EQ(CoroutineActions::CoroutineDict().at(3).frame, 0);
    EXPECT_TRUE(CoroutineActions::DoActionUntilConditionIsTrue(
        3, [] { return true; }, [&] { ++runs; }));
    EXPECT_EQ(CoroutineActions::CoroutineDict().at(3).frame, 1);
    // No frame was stepped after the second start, so this run happened inside the call.
    EXPECT_EQ(runs, 1);
}

TEST_F(CoroutineActionsTest, ChangeFloatStartsAtFromAndEndsExactlyAtTo) {
    std::vector<float> values;
    CoroutineActions::ChangeFloat([&](float v) { values.push_back(v); }, 0, 10, 0, 1, true);
    ASSERT_EQ(values, (std::vector<float>{0})) << "isInstaSet passes `from` inside the call";
    tw.Seconds(1.5);
    ASSERT_GE(values.size(), 4u);
    EXPECT_EQ(values[1], 0) << "the first value after the delay is `from`";
    EXPECT_EQ(values.back(), 10);
    // Index 0 is the instant value and index 1 the first value after the delay, both equal to
    // `from`. The bound leaves out the last element, which is exactly `to`, so only values
    // strictly between are compared.
    for (size_t i = 2; i + 1 < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]);
        EXPECT_LT(values[i], 10);
    }
    // One value per frame while the accumulated game time is below 1 s, plus the instant value
    // and the final one.
    int frames = 0;
    // Repeats the accumulation in float, so that rounding ends it at the same frame as the
    // routine. With frames of 0.25 s the timer would pass 0, 0.25, 0.5 and 0.75, which gives 4
    // frames and 6 values.
    for (float timer = 0; timer < 1; timer += tw.Clock().frameTime)
        ++frames;
    EXPECT_EQ(values.size(), static_cast<size_t>(frames) + 2);
}

TEST_F(CoroutineActionsTest, ChangeFloatWithoutTimeCallsOnceWithToAfterTheDelay) {
    std::vector<float> values;
    CoroutineActions::ChangeFloat([&](float v) { values.push_back(v); }, 3, 7, 0.5f, 0, false);
    tw.Seconds(0.4);
    EXPECT_TRUE(values.empty());
    tw.Seconds(0.2);
    // With a duration of 0 there is no ramp: `from`, here 3, is never passed on.
    EXPECT_EQ(values, (std::vector<float>{7}));
}

TEST_F(CoroutineActionsTest, WaitForConditionRunsAtOnceWhenItHoldsAndOtherwiseWhenItComes) {
    int now = 0, later = 0;
    bool ready = false;
    CoroutineActions::WaitForConditionAndDoAction([] { return true; }, [&] { ++now; });
    EXPECT_EQ(now, 1) << "ran before the call returned";
    CoroutineActions::WaitForConditionAndDoAction([&] { return ready; }, [&] { ++later; });
    tw.Frames(3);
    EXPECT_EQ(later, 0);
    ready = true;
    tw.Frames(3);
    // Three frames pass with the condition true, but the wait is over after its first hit.
    EXPECT_EQ(later, 1);
}

TEST_F(CoroutineActionsTest, EndlessWatchRunsWheneverTheConditionHoldsUntilStopped) {
    int runs = 0;
    bool on = false;
    RoutineHandle watch = CoroutineActions::OnValueChangeEndless([&] { return on; }, [&] { ++runs; });
    tw.Frames(2);
    on = true;
    tw.Frames(3);
    // Unlike the single wait, the watch goes on after a hit and runs again in each frame that
    // finds the condition true, not only when it changes.
    EXPECT_EQ(runs, 3);
    CoroutineActions::Stop(watch);
    tw.Frames(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(CoroutineActionsTest, StopCancelsAndIgnoresEmptyOrEndedHandles) {
    bool ran = false;
    RoutineHandle pending = CoroutineActions::ExecuteAction(0.1f, [&] { ran = true; });
    // An empty handle, a pending one and, further down, one already stopped all go through Stop
    // without an error line.
    CoroutineActions::Stop(RoutineHandle{});
    CoroutineActions::Stop(pending);
    tw.Seconds(0.5);
    EXPECT_FALSE(ran);
    CoroutineActions::Stop(pending);
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 0);
}

TEST_F(CoroutineActionsTest, LosingTheHostStopsItsRoutinesAndTheNextCallFindsANewOne) {
    bool ran = false;
    CoroutineActions::ExecuteAction(0.1f, [&] { ran = true; });
    // Deactivating the owner ends the pending routine for good: the 0.5 s that follow exceed its
    // 0.1 s delay, and the new host does not take it over.
    host.Owner().SetActive(false);
    auto& other = tw.Scene().CreateObject("Other actions").Add<CoroutineActions>();
    tw.Seconds(0.5);
    EXPECT_FALSE(ran);
    CoroutineActions::ExecuteAction(0, [&] { ran = true; });
    EXPECT_EQ(CoroutineActions::Instance(), &other);
    tw.Frames(1);
    EXPECT_TRUE(ran);
}

TEST(CoroutineActionsWithoutHost, EveryStartLogsAnErrorAndReturnsNoHandle) {
    TestWorld tw;
    bool ran = false;
    EXPECT_FALSE(CoroutineActions::ExecuteAction(0, [&] { ran = true; }));
    // This wait would run its action inside the call if a host existed. Without one, even a
    // condition that already holds runs nothing.
    EXPECT_FALSE(CoroutineActions::WaitForConditionAndDoAction([] { return true; }, [&] { ran = true; }));
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue(
        1, [] { return true; }, [&] { ran = true; }));
    // Stop adds no error without a host, so the count below stays at the three refused starts.
    CoroutineActions::Stop(RoutineHandle{1, 1});
    tw.Frames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(tw.Log().Contains("no active CoroutineActions", engine::LogLevel::Error));
}

TEST_F(CoroutineActionsTest, DebugLinesComeOnlyWithTheSwitchInTheClassColour) {
    CoroutineActions::ExecuteAction(0, [] {});
    CoroutineActions::Stop(RoutineHandle{});
    tw.Frames(1);
    EXPECT_EQ(tw.Log().Lines().size(), 0u);

    auto& channel = CoroutineActions::Debug::Channel();
    channel.isDebug = true;
    channel.debugColor = engine::Color{1, 0.5f, 0, 1};
    CoroutineActions::ExecuteAction(0.25f, [] {});
    CoroutineActions::Stop(RoutineHandle{});
    // Enough frames for the 0.25 s delay to pass, so the action line comes last, after the line of
    // the Stop call made in between.
    tw.Frames(20);
    std::vector<std::string> texts;
    for (const auto& line : tw.Log().Lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"<color=#FF7F00>CoroutineActions: ExecuteAction delay 0.25</color>",
                                        "<color=#FF7F00>CoroutineActions: Stop</color>",
                                        "<color=#FF7F00>CoroutineActions: ExecuteAction action</color>"}));
}

}  // namespace
}  // namespace sniper::testing
