/*
 * Drives a test world through simulated frames and checks how its clock scales, caps and counts
 * time. The parameterised test counts physics steps over ten real seconds while time scale and
 * step length change together. The plain test follows one clock through a stall, half speed and a
 * full stop, so its checks depend on the frames run before them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

struct StepCounter : engine::Behaviour {
    int steps = 0;
    float lastStep = 0;
    void OnPhysicsStep() override {
        ++steps;
        // Read inside the step, where frameTime is expected to equal the physics step, not the
        // length of the rendered frame.
        lastStep = engine::World::Current().GetClock().frameTime;
    }
};

struct ScaleCase {
    float timeScale;
    double frameSeconds;
};

class PhysicsRateTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PhysicsRateTest, FiftyStepsPerRealSecondWhenTheStepFollowsTheTimeScale) {
    const ScaleCase c = GetParam();
    TestWorld tw({.frameSeconds = c.frameSeconds});
    auto& counter = tw.Scene().CreateObject("Counter").Add<StepCounter>();
    tw.Frames(1);
    counter.steps = 0;
    tw.Clock().timeScale = c.timeScale;
    // At scale 0.25 the step is 0.005 s, and ten real seconds give 2.5 game seconds: 2.5 / 0.005 =
    // 500 steps.
    tw.Clock().physicsStep = 0.02f * c.timeScale;
    double gameBefore = tw.Clock().gameTime;
    tw.Seconds(10);
    EXPECT_NEAR(counter.steps, 500, 1);
    EXPECT_FLOAT_EQ(counter.lastStep, 0.02f * c.timeScale);
    EXPECT_NEAR(tw.Clock().gameTime - gameBefore, 10 * c.timeScale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Scales, PhysicsRateTest,
                         ::testing::Values(ScaleCase{1, 1 / 60.0}, ScaleCase{0.25f, 1 / 60.0},
                                           ScaleCase{0.1f, 1 / 60.0}, ScaleCase{0.05f, 1 / 144.0},
                                           ScaleCase{2, 1 / 30.0}, ScaleCase{0.25f, 1 / 30.0}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             // Adding 0.5 rounds before the cast truncates, so 0.25 at 1/60 gives
                             // "scale25_fps60". The frame rate keeps the two 0.25 cases distinct,
                             // as test names must be unique.
                             return "scale" + std::to_string(static_cast<int>(info.param.timeScale * 100)) +
                                    "_fps" +
                                    std::to_string(static_cast<int>(1 / info.param.frameSeconds + 0.5));
                         });

TEST(ClockTest, FrameTimesAndTheCap) {
    TestWorld tw;
    tw.World().RunFrame(5.0);  // a stall
    EXPECT_FLOAT_EQ(tw.Clock().realFrameTime, 1.0f / 3.0f);
    EXPECT_EQ(tw.Clock().frameNumber, 1);
    tw.Clock().timeScale = 0.5f;
    tw.Frames(1);
    EXPECT_FLOAT_EQ(tw.Clock().frameTime, 0.5f / 60.0f);
    EXPECT_NEAR(tw.Clock().realTime, 1.0 / 3.0 + 1.0 / 60.0, 1e-6);
    tw.Clock().timeScale = 0;
    double before = tw.Clock().gameTime;
    int64_t steps = tw.Clock().physicsStepNumber;
    tw.Frames(10);
    // Exact equality is meant: ten frames at scale zero must add nothing.
    EXPECT_EQ(tw.Clock().gameTime, before);
    EXPECT_EQ(tw.Clock().physicsStepNumber, steps) << "no physics while time stands still";
}

}  // namespace
}  // namespace sniper::testing
