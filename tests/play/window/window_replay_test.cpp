// A run recorded in a window, where every frame takes the real time that passed, plays back
// into the same state headless and in a window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/display.h"
#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Returns the whole first line that starts with "state hash=", so comparing two results compares
// everything printed on that line. A run that printed no such line gives an empty string. The
// caller has to rule that out first, or two runs without a state would count as equal.
std::string StateLine(const SniperRun& run) {
    for (const std::string& line : run.lines) {
        if (line.rfind("state hash=", 0) == 0) return line;
    }
    return "";
}

class WindowReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!engine::HasDisplay(&why)) GTEST_SKIP() << "no display: " << why;
    }
    SniperRun Run(const std::string& arguments) {
        // The data folder lasts for this one run, so a replay starts without anything the
        // recording saved. The recording itself lives in `folder`, which outlasts all the runs of
        // a test.
        TempDir data;
        return RunSniper(SNIPER_BINARY, arguments + " --data-dir " + data.Path().string(), false);
    }
    TempDir folder;
};

TEST_F(WindowReplayTest, ARecordingPlaysBackIntoTheSameStateInAWindowAndHeadless) {
    const std::string windowed = (folder.Path() / "window.replay").string();
    const SniperRun recording = Run("--autoplay --level 1 --levels 1 --replay-check 30 --record " + windowed);
    ASSERT_EQ(recording.exitCode, 0) << recording.output << recording.errors;
    const std::string state = StateLine(recording);
    ASSERT_FALSE(state.empty()) << recording.output;
    // The empty entry replays in a window.
    for (const char* how : {"--headless ", ""}) {
        const SniperRun replay = Run(std::string(how) + "--replay " + windowed);
        EXPECT_EQ(replay.exitCode, 0) << how << "\n" << replay.output;
        EXPECT_EQ(StateLine(replay), state) << how << "\n" << replay.output;
    }
}

}  // namespace
}  // namespace sniper::testing
