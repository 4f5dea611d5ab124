/*
 * Checks the two ways a failed condition is handled: a check ends the process, while a guard
 * reports and lets the caller go on. The death tests run the failing statement in a child process
 * and match its error output against a pattern, so the test process survives. The guard test stays
 * in its own process and counts entries in the log of its TestWorld.
 */
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/log/check.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::SceneObject;

// Death tests fork; "threadsafe" re-runs the test body in the child, which is what gtest
// recommends when the process may already have threads (SDL, llvmpipe in other suites).
class CheckDeathTest : public ::testing::Test {
protected:
    // Set per test because gtest restores its flags after each one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CheckDeathTest, ABrokenInvariantStopsWithFileLineAndMessage) {
    const int answer = 41;
    EXPECT_DEATH(ENGINE_CHECK(answer == 42, "the answer is {0}", answer),
                 "check_test.cpp:[0-9]+: check failed: answer == 42: the answer is 41");
}

TEST_F(CheckDeathTest, InvariantsOfTheRuntime) {
    EXPECT_DEATH(
        {
            TestWorld first;
            TestWorld second;
        },
        "two worlds never run at once");
    EXPECT_DEATH(engine::World::Current(), "no world is running");
    EXPECT_DEATH(
        {
            TestWorld tw;
            auto object = SceneObject::Create("Gone");
            engine::Ref<SceneObject> ref(object.get());
            object.reset();
            ref->Name();
        },
        "dereferenced a null or destroyed Ref");
}

// Both failing calls go through this one guard, so the second failure meets a guard that has
// already logged.
bool GuardedLookup(const int* value) {
    return ENGINE_GUARD(value, "no value to look up");
}

TEST(CheckTest, AGuardLogsItsFirstFailureOnlyAndLetsTheCallerGoOn) {
    TestWorld tw;
    const int value = 3;
    EXPECT_TRUE(GuardedLookup(&value));
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(GuardedLookup(nullptr));
    EXPECT_FALSE(GuardedLookup(nullptr));
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(tw.Log().Contains("no value to look up (", engine::LogLevel::Error));
    EXPECT_TRUE(tw.Log().Contains("check_test.cpp", engine::LogLevel::Error));
}

}  // namespace
}  // namespace sniper::testing
