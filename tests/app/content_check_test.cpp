// sniper --check-content on content the game would load wrongly or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Writes a file below root, creating the folders in its path first, since ofstream does not create
// them. The stream is a temporary that closes within the statement, so a process started
// afterwards reads the full text.
void Write(const std::filesystem::path& root, const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
}

TEST(ContentCheckTest, ReportsWhatTheGameWouldQuietlyGetWrong) {
    TempDir content;
    Write(content.Path(), "scenes/menu.json", R"({"objects": [{"name": "A"}]})");
    Write(content.Path(), "materials/robot.json", R"({"shader": "litt"})");
    // The repeated key is still well-formed JSON, and a parser that keeps one of the two values
    // would hide the mistake.
    Write(content.Path(), "levels/level_01.json",
          R"({"name": "Level", "components": [{"type": "RifleLevel", "_delayBeforeWin": 2,
                                               "_delayBeforeWin": 2000}]})");
    SniperRun run = sniper::testing::RunSniper(
        SNIPER_BINARY, "--check-content --content-dir " + content.Path().string(), true);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Each line reads file, JSON path, message. The path is empty for the missing start scene,
    // hence the two colons in a row. That scene counts as an error but not as a checked file:
    // menu, robot and level make three files, and the missing scene, the shader and the repeated
    // key make three errors.
    for (const char* expected : {
             "scenes/start.json: : the start scene is missing",
             "materials/robot.json: /shader: unknown shader",
             "levels/level_01.json: /components/0/_delayBeforeWin: the key \"_delayBeforeWin\" is named "
             "twice",
             "checked 3 content files: 3 errors",
         }) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
}

}  // namespace
}  // namespace sniper::testing
