// The skill bots of the sniper executable on the shipped levels: the same seed plays the same
// game, and a novice plays level 1 worse than the perfect bot but still wins it.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Plays one headless session of the executable with the given bot arguments and returns the
// captured run, whose lines the tests compare or parse.
SniperRun Autoplay(const std::string& arguments) {
    // A fresh data directory for each call keeps progress stored by one run from changing the
    // next; it must outlive the call to RunSniper.
    TempDir data;
    return RunSniper(SNIPER_BINARY,
                     "--headless --autoplay " + arguments + " --content-dir '" + ContentDir().string() +
                         "' --data-dir '" + data.Path().string() + "'",
                     false);
}

struct Game {
    bool won = false;
    int shots = 0;
    double seconds = 0;
};

// The whole line has to fit the pattern, so extra text or seconds without exactly one decimal fail
// the test.
Game Parse(const std::string& line) {
    const std::regex form(R"(level=\d+ outcome=(won|lost|timeout) shots=(\d+) seconds=(\d+\.\d))");
    std::smatch match;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void; the
    // default Game returned below then counts as not won.
    EXPECT_TRUE(std::regex_match(line, match, form)) << line;
    if (match.empty()) return {};
    return {.won = match[1] == "won", .shots = std::stoi(match[2]), .seconds = std::stod(match[3])};
}

class SkillDeterminismTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SkillDeterminismTest, TheSameSeedPlaysTheSameGames) {
    const std::string arguments = std::string("--skill ") + GetParam() + " --seed 4 --levels 2";
    const SniperRun first = Autoplay(arguments);
    const SniperRun second = Autoplay(arguments);
    // Two levels must give two lines; without this check, two runs that both printed nothing would
    // compare equal.
    ASSERT_EQ(first.lines.size(), 2u) << first.output << first.errors;
    EXPECT_EQ(first.lines, second.lines);
}

INSTANTIATE_TEST_SUITE_P(Skills, SkillDeterminismTest, ::testing::Values("novice", "average", "expert"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The skill also becomes the test name's suffix, so it must be unique
                             // and hold only letters, digits or underscores.
                             return std::string(info.param);
                         });

TEST(SkillLevelOneTest, ANoviceIsSlowerThanThePerfectBotButWinsMostGames) {
    constexpr int kSeeds = 4;
    int wins = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string level = " --seed " + std::to_string(seed) + " --levels 1";
        const SniperRun perfectRun = Autoplay("--skill perfect" + level);
        const SniperRun noviceRun = Autoplay("--skill novice" + level);
        ASSERT_EQ(perfectRun.lines.size(), 1u) << perfectRun.errors;
        ASSERT_EQ(noviceRun.lines.size(), 1u) << noviceRun.errors;
        const Game perfect = Parse(perfectRun.lines[0]);
        const Game novice = Parse(noviceRun.lines[0]);
        ASSERT_TRUE(perfect.won);
        // A lost game says nothing about pace, so it only lowers the win count.
        if (!novice.won) continue;
        ++wins;
        // Either sign of weaker play is enough: against a perfect 3 shots in 10.0 seconds, a
        // novice needs 4 shots or more than 15 seconds.
        EXPECT_TRUE(novice.shots > perfect.shots || novice.seconds > perfect.seconds * 1.5)
            << noviceRun.lines[0] << " against " << perfectRun.lines[0];
    }
    // One loss in the four seeds is tolerated, so at least three wins are required.
    EXPECT_GE(wins, kSeeds - 1);
}

}  // namespace
}  // namespace sniper::testing
