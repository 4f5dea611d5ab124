// The sniper executable's autoplay run, started as a player or a script starts it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

SniperRun RunSniper(const std::string& arguments) {
    // The qualified name is needed: a plain RunSniper would find only this one-argument function,
    // which hides the three-argument one in the enclosing namespace.
    return sniper::testing::RunSniper(SNIPER_BINARY, arguments, false);
}

struct AutoplayCase {
    const char* name;
    std::string arguments;
    // Expected level numbers, one for each printed line, in order.
    std::vector<int> levels;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// AutoplayCase.
void PrintTo(const AutoplayCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoplayAppTest : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(AutoplayAppTest, PrintsOneExactLinePerLevel) {
    const AutoplayCase& c = GetParam();
    // A data directory of its own keeps progress saved by another run from changing the level this
    // one starts at.
    TempDir data;
    const SniperRun run =
        RunSniper("--headless --autoplay " + c.arguments + " --data-dir " + data.Path().string());
    std::string output;
    for (const std::string& line : run.lines)
        output += line + "\n";
    EXPECT_EQ(run.exitCode, 0) << output;
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(run.lines.size(), c.levels.size()) << output;
    // The whole line must match, with exactly one decimal: 41.2 fits, 41.24 does not. Accepting
    // "lost" here lets a lost level fail at the outcome check below instead of as a malformed
    // line.
    const std::regex form(R"(level=(\d+) outcome=(won|lost) shots=(\d+) seconds=(\d+\.\d))");
    for (size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.lines[i], match, form)) << run.lines[i];
        EXPECT_EQ(std::stoi(match[1]), c.levels[i]) << run.lines[i];
        EXPECT_EQ(match[2], "won") << run.lines[i];
        EXPECT_GE(std::stoi(match[3]), 1) << run.lines[i];
        EXPECT_GT(std::stod(match[4]), 0.0) << run.lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoplayAppTest,
                         ::testing::Values(AutoplayCase{"ThreeLevels", "--levels 3", {1, 2, 3}},
                                           AutoplayCase{"FromLevelTwo", "--level 2", {2}}),
                         [](const ::testing::TestParamInfo<AutoplayCase>& info) {
                             return std::string(info.param.name);
                         });

// A game that never offers a level is given up on after the cap, and the run fails.
TEST(AutoplayAppTimeoutTest, ALevelThatNeverEndsIsATimeout) {
    TempDir data;
    TempDir content;
    std::filesystem::create_directories(content.Path() / "scenes");
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the game starts.
    std::ofstream(content.Path() / "scenes" / "empty.json") << R"({"objects": [{"name": "Nothing"}]})";
    const SniperRun run =
        RunSniper("--headless --autoplay --levels 2 --scene scenes/empty.json --content-dir " +
                  content.Path().string() + " --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 1);
    // Two levels were asked for, so a second line would mean the run went on after the timeout.
    ASSERT_EQ(run.lines.size(), 1u) << "the run stops at the first timeout";
    EXPECT_EQ(run.lines[0], "level=1 outcome=timeout shots=0 seconds=0.0");
}

}  // namespace
}  // namespace sniper::testing
