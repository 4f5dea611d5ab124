// The shipped levels as designers write them: placements of the city pieces, each file short
// enough to read whole, and the bot plays them exactly as it did before they were rewritten so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

/// Designers read and review a level as one file; past this it stops being readable.
constexpr int kMaxLevelFileLines = 400;

int CountLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

TEST(LevelFormatTest, EveryLevelFileFitsTheLineBudget) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++levels;
        EXPECT_LE(CountLines(entry.path()), kMaxLevelFileLines)
            << entry.path().filename() << ": place prefabs instead of writing objects out";
    }
    EXPECT_GE(levels, 3) << "the shipped levels were not found in " << ContentDir();
}

// The bot's lines for the shipped levels (robots, helicopters, planes and a rocket, a mix, tanks, units
// dropped among citizens), played in a row for every seed (seconds are game time of the fixed-step run). The
// outcome and the shots must match; the time may differ by a few frames, since random draws (a tank turret's
// spin, a citizen's look) move with the seed and with everything else that draws. A change beyond that means
// the levels play differently: a layout or tuning change must update them on purpose.
const std::vector<std::string> kBotLines = {
    "level=1 outcome=won shots=3 seconds=4.7",  "level=2 outcome=won shots=4 seconds=5.5",
    "level=3 outcome=won shots=5 seconds=6.4",  "level=4 outcome=won shots=4 seconds=5.5",
    "level=5 outcome=won shots=3 seconds=4.7",  "level=6 outcome=won shots=6 seconds=7.3",
    "level=7 outcome=won shots=6 seconds=7.2",  "level=8 outcome=won shots=6 seconds=25.2",
    "level=9 outcome=won shots=7 seconds=25.2",
};
constexpr double kSecondsSlack = 0.15;

/// "level=1 outcome=won shots=3" and the seconds of a bot line.
std::pair<std::string, double> Split(const std::string& line) {
    const size_t at = line.rfind(" seconds=");
    if (at == std::string::npos) return {line, -1};
    return {line.substr(0, at), std::stod(line.substr(at + 9))};
}

TEST(LevelFormatTest, TheBotPlaysTheShippedLevelsAsBefore) {
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir data;
        const SniperRun run =
            RunSniper(SNIPER_BINARY,
                      "--headless --autoplay --levels 9 --seed " + std::to_string(seed) + " --content-dir '" +
                          ContentDir().string() + "' --data-dir '" + data.Path().string() + "'",
                      false);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(run.lines.size(), kBotLines.size()) << run.errors;
        for (size_t i = 0; i < kBotLines.size(); ++i) {
            const auto [played, seconds] = Split(run.lines[i]);
            const auto [expected, expectedSeconds] = Split(kBotLines[i]);
            EXPECT_EQ(played, expected) << run.lines[i];
            EXPECT_NEAR(seconds, expectedSeconds, kSecondsSlack) << run.lines[i];
        }
    }
}

}  // namespace
}  // namespace sniper::testing
