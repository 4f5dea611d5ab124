// sniper --balance as a designer runs it: the table for the shipped levels, and a failing run for
// a level whose designer range cannot be met (fixtures/balance) or options that make no sense.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// The quotes keep a content path with spaces in one piece. Tests with a changed database pass
// their own folder; the others run on the shipped content.
SniperRun Balance(const std::string& arguments, const std::filesystem::path& content = ContentDir()) {
    return RunSniper(SNIPER_BINARY,
                     "--headless --balance " + arguments + " --content-dir '" + content.string() + "'",
                     false);
}

// Used for failure messages, so that they show the error text as well as the table.
std::string Joined(const SniperRun& run) {
    return run.output + run.errors;
}

TEST(BalanceAppTest, TwoLevelsTwoSeedsPrintTheTableAndPass) {
    TempDir out;
    const std::filesystem::path chart = out.Path() / "balance.png";
    const SniperRun run = Balance("--skill average --seeds 2 --levels 2 --plot '" + chart.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << Joined(run);
    // One line of settings, one header and a row for each of the two levels; the row of level n is
    // therefore lines[n + 1].
    ASSERT_EQ(run.lines.size(), 4u) << Joined(run);
    EXPECT_EQ(run.lines[0], "skill=average seeds=2 levels=2");
    EXPECT_TRUE(run.lines[1].starts_with("level  games  win rate")) << run.lines[1];
    // The columns are level, games (fixed at 2 by --seeds), win rate, range, median shots, median
    // seconds and the most common loss. Both medians have to be numbers with one decimal, so a row
    // without them does not match. The two groups capture the level and the win rate.
    const std::regex row(R"( *(\d+) +2 +(\d+)% +\S+ +\d+\.\d +\d+\.\d +.+)");
    for (int level = 1; level <= 2; ++level) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.lines[level + 1], match, row)) << run.lines[level + 1];
        EXPECT_EQ(std::stoi(match[1]), level);
        EXPECT_EQ(run.lines[level + 1].size(), run.lines[2].size()) << "rows of the same width line up";
    }
    EXPECT_GT(std::filesystem::file_size(chart), 0u);
    // Asking for balance.png also leaves the table as balance.md in the same folder; one row found
    // in it is enough here.
    std::ifstream table(out.Path() / "balance.md");
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_NE(text.str().find(run.lines[2]), std::string::npos) << "the table beside the chart";
}

/// The shipped content, but with a database of one level of fixtures/balance (level 1 changed),
/// every other folder the shipped one.
class BalanceFixtureTest : public ::testing::Test {
protected:
    // Builds the content folder from links to the shipped entries, plus a real "scenes" folder
    // holding just an altered start.json. "scenes" must not be linked: writing start.json through
    // the link would overwrite the shipped file.
    void UseLevel(const std::string& fixture) {
        const std::filesystem::path shipped = ContentDir();
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().filename() != "scenes")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          content.Path() / entry.path().filename());
        }
        std::filesystem::create_directories(content.Path() / "scenes");
        // Makes the "balance/..." path written into the scene below resolve to the fixtures. The
        // shipped content must have no entry of that name, or creating the link throws.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(SNIPER_SOURCE_DIR) / "tests/app/fixtures/balance",
            content.Path() / "balance");
        std::ifstream in(shipped / "scenes/start.json");
        std::stringstream scene;
        scene << in.rdbuf();
        // Matches from the key to the first closing bracket, across line breaks. The scene has to
        // keep this exact spacing: without a match, regex_replace returns the text unchanged and
        // the shipped levels would be played.
        const std::regex database(R"("levelDatas": \[[^\]]*\])");
        std::ofstream(content.Path() / "scenes/start.json")
            << std::regex_replace(scene.str(), database, "\"levelDatas\": [\"balance/" + fixture + "\"]");
    }

    TempDir content;
};

// `problem` is the line expected after the table; an empty string means that none may follow.
struct RangeCase {
    const char* skill;
    int exitCode;
    const char* problem;
};

class BalanceRangeTest : public BalanceFixtureTest, public ::testing::WithParamInterface<RangeCase> {
protected:
    // `content` belongs to the base class and so already exists here; each skill gets a folder of
    // its own.
    BalanceRangeTest() { UseLevel("out_of_range.json"); }
};

// The fixture wants an expert to win at most half the games of level 1 (which an expert always
// wins) and a novice to win at least one in ten; the average player has no range there.
TEST_P(BalanceRangeTest, AWinRateOutsideTheDesignersRangeFailsTheRun) {
    const RangeCase& c = GetParam();
    const SniperRun run = Balance(std::string("--skill ") + c.skill + " --seeds 2", content.Path());
    EXPECT_EQ(run.exitCode, c.exitCode) << Joined(run);
    ASSERT_GE(run.lines.size(), 3u) << Joined(run);
    // No --levels is given: the count of 1 comes from the database with its single level.
    EXPECT_EQ(run.lines[0], std::string("skill=") + c.skill + " seeds=2 levels=1");
    // Looks at the first character, which is the terminating zero for an empty string.
    if (*c.problem) {
        ASSERT_EQ(run.lines.size(), 4u) << Joined(run);
        EXPECT_EQ(run.lines[3], c.problem);
    } else {
        EXPECT_EQ(run.lines.size(), 3u) << Joined(run);
    }
}

// With two seeds a win rate can only be 0%, 50% or 100%. The expert's 100% breaks the 50% limit,
// while the novice needs one win of two to reach the required 10%.
INSTANTIATE_TEST_SUITE_P(
    Skills, BalanceRangeTest,
    ::testing::Values(RangeCase{"expert", 1, "level 1: expert win rate 100% is outside 0%-50%"},
                      RangeCase{"novice", 0, ""}, RangeCase{"average", 0, ""}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.skill); });

// Level 1 with the robot's weak points shielded: nobody can win it, so there is no range to meet.
TEST_F(BalanceFixtureTest, ALevelThePerfectBotCannotWinFailsTheRun) {
    UseLevel("unwinnable.json");
    const SniperRun run = Balance("--skill perfect --seeds 1", content.Path());
    EXPECT_EQ(run.exitCode, 1) << Joined(run);
    ASSERT_EQ(run.lines.size(), 4u) << Joined(run);
    // The row itself carries the note in its last column, and the line after the table repeats the
    // problem with the seed.
    EXPECT_TRUE(run.lines[2].ends_with("(the perfect bot loses it)")) << run.lines[2];
    EXPECT_EQ(run.lines[3], "level 1: the perfect bot does not win it (seed 1)");
}

struct RefusedCase {
    const char* name;
    const char* arguments;
    const char* message;
};

class BalanceOptionsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(BalanceOptionsTest, MisusedOptionsAreRefusedWithTheReason) {
    const RefusedCase& c = GetParam();
    // Calls the program directly, not through Balance, because some cases must leave out
    // --balance.
    const SniperRun run = RunSniper(SNIPER_BINARY, c.arguments, true);
    // Code 2 tells refused options apart from a balance run that fails with 1.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
}

// Apart from the unknown skill and the zero seeds, each case gives an option without the one it
// needs, or together with one it excludes.
INSTANTIATE_TEST_SUITE_P(
    Refused, BalanceOptionsTest,
    ::testing::Values(
        RefusedCase{"UnknownSkill", "--headless --balance --skill master", "--skill must be novice"},
        RefusedCase{"SkillWithoutABot", "--headless --skill novice", "needs --autoplay or --balance"},
        RefusedCase{"SeedsWithoutBalance", "--headless --autoplay --seeds 3", "--seeds needs --balance"},
        RefusedCase{"NoSeeds", "--headless --balance --seeds 0", "--seeds must be a whole number"},
        RefusedCase{"PlotWithoutBalance", "--headless --plot x.png", "--plot needs --balance"},
        RefusedCase{"BalanceWithAutoplay", "--headless --balance --autoplay", "leave out --autoplay"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::testing
