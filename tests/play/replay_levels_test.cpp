// The recorded perfect-bot runs of tests/replays/ (scripts/record_replays.sh) play back into
// their recorded state: every state check along the way and the end. A change to how the game
// plays shows up here as the level and the first frame where the run parts from its recording.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

namespace fs = std::filesystem;

fs::path ReplayFolder() {
    return fs::path(SNIPER_SOURCE_DIR) / "tests" / "replays";
}

/// The file names without ".replay": "level_01", ...
std::vector<std::string> RecordedReplays() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ReplayFolder(), error)) {
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecordedReplays, EveryShippedLevelHasOne) {
    std::vector<std::string> missing;
    for (const auto& entry : fs::directory_iterator(ContentDir() / "levels")) {
        const std::string level = entry.path().stem().string();
        if (!fs::exists(ReplayFolder() / (level + ".replay"))) missing.push_back(level);
    }
    std::sort(missing.begin(), missing.end());
    for (const std::string& level : missing)
        ADD_FAILURE() << level << " has no recorded replay: run scripts/record_replays.sh";
}

class RecordedReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedReplay, PlaysBackIntoItsRecordedState) {
    const std::string& level = GetParam();
    const fs::path file = ReplayFolder() / (level + ".replay");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    app::ReplayFile recorded;
    std::string problem;
    ASSERT_TRUE(app::ParseReplayFile(text, recorded, problem)) << level << ": " << problem;
    EXPECT_FALSE(recorded.checks.empty()) << level << " has no state checks along the way";

    TempDir data;
    SniperRun run = RunSniper(
        SNIPER_BINARY, "--headless --replay " + file.string() + " --data-dir " + data.Path().string(), true);
    EXPECT_EQ(run.exitCode, 0) << level
                               << " (re-record with scripts/record_replays.sh if the change is meant):\n"
                               << run.output;
    const std::string wanted = "state hash=" + app::HexHash(recorded.finalState.Combined());
    const bool printed = std::find(run.lines.begin(), run.lines.end(), wanted) != run.lines.end();
    EXPECT_TRUE(printed) << level << ": wanted '" << wanted << "'\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, RecordedReplay, ::testing::ValuesIn(RecordedReplays()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace sniper::testing
