// The shipped levels as designers write them: placements of the city pieces, each file short
// enough to read whole, and the bot plays them exactly as it did before they were rewritten so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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
// dropped among citizens), played in a row (seconds are game time of the fixed-step run). Only the tank level
// depends on the seed: the turrets are thrown off with a random spin, and where they land shapes the next
// shot. A change here means the levels play differently: a layout or tuning change must update them on
// purpose.
std::vector<std::string> BotLines(int seed) {
    const char* tanks = seed == 3 || seed == 4 ? "level=7 outcome=won shots=6 seconds=7.3"
                                               : "level=7 outcome=won shots=6 seconds=7.2";
    return {
        "level=1 outcome=won shots=3 seconds=4.7",
        "level=2 outcome=won shots=4 seconds=5.5",
        "level=3 outcome=won shots=5 seconds=6.4",
        "level=4 outcome=won shots=4 seconds=5.5",
        "level=5 outcome=won shots=3 seconds=4.7",
        "level=6 outcome=won shots=6 seconds=7.3",
        tanks,
        "level=8 outcome=won shots=6 seconds=25.2",
        "level=9 outcome=won shots=7 seconds=25.2",
    };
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
        EXPECT_EQ(run.lines, BotLines(seed)) << run.errors;
    }
}

}  // namespace
}  // namespace sniper::testing
