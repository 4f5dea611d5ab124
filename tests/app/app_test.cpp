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

SniperRun RunSniper(const std::string& arguments) {
    return sniper::testing::RunSniper(SNIPER_BINARY, arguments, true);
}

class AppTest : public ::testing::Test {
protected:
    TempDir data;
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
    const Case cases[] = {
        {"--headless --frobnicate", 2, "--frobnicate"},
        {"--headless --frames -3", 2, "--frames"},
        {"--headless --frames 1 --scene scenes/nope.json", 1, "scenes/nope.json"},
        {"--headless --content-dir /nonexistent/content", 1, "content folder not found"},
        {"--headless --frames 1 --screenshot shot.png", 2, "--screenshot needs the window"},
    };
    for (const Case& c : cases) {
        SniperRun run = RunSniper(c.arguments + DataArg());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(AppTest, ContentCheckListsEveryErrorAndFails) {
    TempDir content;
    std::filesystem::create_directories(content.Path() / "scenes");
    std::ofstream(content.Path() / "scenes" / "good.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(content.Path() / "scenes" / "broken.json") << R"({"objects": [)";
    std::ofstream(content.Path() / "scenes" / "unknown.json")
        << R"({"objects": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})";
    SniperRun run = RunSniper("--check-content --content-dir " + content.Path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scenes/broken.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NoSuchThing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("checked 3 content files: 2 errors"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sniper::testing
