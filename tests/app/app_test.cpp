// The sniper executable as a player or a tool meets it: options, messages and exit codes.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Fills in the binary and the last argument for this file's tests. The qualified name is needed:
// inside this namespace a plain RunSniper finds this one-argument function and hides the other.
SniperRun RunSniper(const std::string& arguments) {
    return sniper::testing::RunSniper(SNIPER_BINARY, arguments, true);
}

class AppTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own folder.
    // Runs within one test share it, and a second run meets whatever the first left there.
    TempDir data;
    // The leading space lets the result be appended straight to a list of options.
    std::string DataArg() const { return " --data-dir " + data.Path().string(); }
};

TEST_F(AppTest, HeadlessRunOfTheStartScene) {
    SniperRun run = RunSniper("--headless --frames 30 --seed 3" + DataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("frames=30"), std::string::npos) << run.output;
}

TEST_F(AppTest, BadOptionsAndMissingFilesGetClearMessages) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // Exit code 2 stands for refused options, 1 for a scene or content folder that cannot be
    // found, and 0 for a run that is accepted. The numeric cases sit just outside a limit (0 and
    // 1000001 for 1 to 1000000), are too large for 64 bits, are empty, or have trailing characters
    // such as 1x. Messages are matched as substrings, so a case may give just the start of one.
    const Case cases[] = {
        {"--headless --frobnicate", 2, "--frobnicate"},
        {"--headless --frames -3", 2, "--frames"},
        {"--headless --frames 1 --scene scenes/nope.json", 1, "scenes/nope.json"},
        {"--headless --content-dir /nonexistent/content", 1, "content folder not found"},
        {"--headless --frames 1 --screenshot shot.png", 2, "--screenshot needs the window"},
        {"--headless --level 0", 2, "--level must be a whole number from 1 to 1000000 (got '0')"},
        {"--headless --level 1000001", 2, "--level must be a whole number from 1 to 1000000"},
        {"--headless --level 99999999999999999999", 2, "--level must be a whole number from 1 to 1000000"},
        {"--headless --frames 1x", 2, "--frames must be a whole number from 0 to 2147483647"},
        {"--headless --frames ''", 2, "--frames must be a whole number from 0 to 2147483647"},
        {"--headless --seed -1", 2, "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--headless --seed 123456789012345678901234", 2, "--seed must be a whole number from 0 to"},
        {"--headless --autoplay --levels 0", 2, "--levels must be a whole number from 1 to 1000000"},
        {"--headless --frames 1 --levels 3", 2, "--levels counts the bot's levels and needs --autoplay"},
        {"--headless --window 1080", 2, "--window must be WIDTHxHEIGHT, each a whole number from 120 to 8192 (got '1080')"},
        {"--headless --window 1080x", 2, "--window must be WIDTHxHEIGHT"},
        {"--headless --window 100x2340", 2, "--window must be WIDTHxHEIGHT"},
        {"--headless --window 1080x2340x3", 2, "--window must be WIDTHxHEIGHT"},
        {"--headless --safe-area 0,90,0", 2, "--safe-area must be LEFT,TOP,RIGHT,BOTTOM in pixels"},
        {"--headless --safe-area 0,-1,0,0", 2, "--safe-area must be LEFT,TOP,RIGHT,BOTTOM in pixels"},
        {"--headless --safe-area 300,0,0,0", 2, "leaving at least half of the window's width and height free"},
        {"--headless --frames 1 --data-dir ''", 2, "--data-dir needs a path, not an empty value"},
        {"--headless --frames 1 --content-dir ''", 2, "--content-dir needs a path, not an empty value"},
        {"--headless --frames 30 --debug-draw", 0, "frames=30"},
        {"--headless --autoplay --frames 10 --debug-draw", 0, "frames=10"},
    };
    for (const Case& c : cases) {
        // A case that names its own data folder keeps it.
        const bool ownDataDir = c.arguments.find("--data-dir") != std::string::npos;
        // Adding the option unconditionally would give the case with an empty --data-dir the
        // option twice.
        SniperRun run = RunSniper(c.arguments + (ownDataDir ? "" : DataArg()));
        // EXPECT rather than ASSERT lets the remaining cases run after a failure; the printed
        // arguments tell which case it was.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(AppTest, FramesSetTheLengthOfAHeadlessAutoplayRun) {
    // Past the bot's level the game runs on until the frames asked for have run.
    SniperRun run = RunSniper("--headless --autoplay --levels 1 --frames 3000" + DataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Stops the test before the lines are indexed, and also fails on any extra line: just the
    // level line and the closing frames line may appear.
    ASSERT_EQ(run.lines.size(), 2u) << run.output;
    // rfind with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(run.lines[0].rfind("level=1 outcome=won", 0), 0u) << run.output;
    // The space after the number is part of the match; without it, frames=30000 would pass too.
    EXPECT_EQ(run.lines[1].rfind("frames=3000 ", 0), 0u) << run.output;

    // Frames that run out during the level end the run as asked, without a level line.
    run = RunSniper("--headless --autoplay --levels 1 --frames 10" + DataArg());
    // Ten frames are too few to finish the level, yet running out of them counts as success, not
    // as a lost game.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.lines.size(), 1u) << run.output;
    EXPECT_EQ(run.lines[0].rfind("frames=10 ", 0), 0u) << run.output;
}

TEST_F(AppTest, ContentCheckListsEveryErrorAndFails) {
    // Three files make up the folder: one good scene, one cut off in the middle of its JSON, and
    // one that parses but names an unknown component type. The two bad ones cover different
    // stages, reading the text and building the objects.
    TempDir content;
    std::filesystem::create_directories(content.Path() / "scenes");
    std::ofstream(content.Path() / "scenes" / "start.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(content.Path() / "scenes" / "broken.json") << R"({"objects": [)";
    std::ofstream(content.Path() / "scenes" / "unknown.json")
        << R"({"objects": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})";
    SniperRun run = RunSniper("--check-content --content-dir " + content.Path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scenes/broken.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NoSuchThing"), std::string::npos) << run.output;
    // Both names above and a total of 2 errors in 3 files show that the check goes on after the
    // first bad file.
    EXPECT_NE(run.output.find("checked 3 content files: 2 errors"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sniper::testing
