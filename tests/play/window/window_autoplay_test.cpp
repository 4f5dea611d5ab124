// The sniper executable in a window with the bot playing, as someone watching starts it: the
// level lines are those of the headless run, and a screenshot run writes the last frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/display.h"
#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

SniperRun RunSniper(const std::string& arguments) {
    return sniper::testing::RunSniper(SNIPER_BINARY, arguments, false);
}

/// Width and height from a PNG file's header; zero when the file is not a PNG.
std::array<uint32_t, 2> PngSize(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!file || !std::equal(signature.begin(), signature.end(), head.begin())) return {0, 0};
    auto word = [&](size_t at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    return {word(16), word(20)};
}

struct WindowCase {
    const char* name;
    std::string arguments;
    /// Levels whose line is printed.
    std::vector<int> levels;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowAutoplayTest : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        std::string why;
        if (!engine::HasDisplay(&why)) GTEST_SKIP() << "no display: " << why;
    }
};

TEST_P(WindowAutoplayTest, PrintsTheLevelLinesAndWritesTheLastFrame) {
    const WindowCase& c = GetParam();
    TempDir data;
    const std::filesystem::path shot = data.Path() / "shot.png";
    const SniperRun run = RunSniper("--autoplay --seed 1 " + c.arguments + " --data-dir " +
                                    data.Path().string() + " --screenshot " + shot.string());
    std::string output;
    for (const std::string& line : run.lines)
        output += line + "\n";
    EXPECT_EQ(run.exitCode, 0) << output << run.errors;
    ASSERT_EQ(run.lines.size(), c.levels.size()) << output << run.errors;
    const std::regex form(R"(level=(\d+) outcome=won shots=(\d+) seconds=(\d+\.\d))");
    for (size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.lines[i], match, form)) << run.lines[i];
        EXPECT_EQ(std::stoi(match[1]), c.levels[i]) << run.lines[i];
    }
    const std::array<uint32_t, 2> size = PngSize(shot);
    EXPECT_EQ(size[0], 540u);
    EXPECT_EQ(size[1], 960u);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowAutoplayTest,
                         ::testing::Values(WindowCase{"SecondLevel", "--level 2", {2}},
                                           // Fixed steps and the watched bot's held aim: the
                                           // reward panel of the first level opens (the bot's
                                           // line) before the frames run out.
                                           WindowCase{"FirstLevelWithinTheFrames", "--frames 800", {1}},
                                           // The frames run out in the middle of the first level.
                                           WindowCase{"StoppedByTheFrames", "--frames 40", {}}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sniper::testing
