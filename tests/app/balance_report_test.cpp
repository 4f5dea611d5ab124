// The balance report: win rates, medians over the won games, the most common loss, the aligned
// table, the problems that fail a run, and the chart's bars.

#include "app/balance_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/balance_plot.h"

namespace sniper::app {
namespace {

using autoplay::Outcome;

// The loss reason stays empty, as a won game has none.
BalanceGame Won(int shots, double seconds) {
    return {.outcome = Outcome::Won, .shots = shots, .seconds = seconds};
}

// The fixed 2 shots and 30 seconds lie outside the values of the won games in the median test, so
// counting lost games by mistake would shift both medians.
BalanceGame Lost(const std::string& reason) {
    return {.outcome = Outcome::Lost, .shots = 2, .seconds = 30, .lossReason = reason};
}

TEST(BalanceReportTest, MediansCountWonGamesOnlyAndTheFirstOfEquallyCommonLossesWins) {
    const BalanceLevel level{
        .level = 4,
        .games = {Won(3, 9), Lost("The towers fell"), Won(5, 7), Lost("The robot reached you"), Won(4, 20),
                  Lost("The robot reached you"), Lost("The towers fell"), Won(6, 8)}};
    // The won games have 3, 5, 4 and 6 shots, sorted 3, 4, 5, 6, so the median is 4.5; their
    // seconds sort to 7, 8, 9, 20, which gives 8.5. Four wins in eight games make 0.5.
    const LevelSummary summary = Summarize(level);
    EXPECT_EQ(summary.level, 4);
    EXPECT_EQ(summary.games, 8);
    EXPECT_FLOAT_EQ(summary.winRate, 0.5f);
    EXPECT_DOUBLE_EQ(*summary.medianShots, 4.5);
    EXPECT_DOUBLE_EQ(*summary.medianSeconds, 8.5);
    // Both reasons occur twice. The towers come first in the list, although the robot is first to
    // reach two and first in the alphabet, so the tie goes by first appearance.
    EXPECT_EQ(summary.mostCommonLoss, "The towers fell");
}

TEST(BalanceReportTest, ALevelNeverWonHasNoMedians) {
    const LevelSummary summary = Summarize({.level = 1, .games = {Lost("timeout"), Lost("timeout")}});
    EXPECT_FLOAT_EQ(summary.winRate, 0.0f);
    // The medians are empty optionals, not 0, so a level without wins cannot be mistaken for one
    // won in no time.
    EXPECT_FALSE(summary.medianShots);
    EXPECT_FALSE(summary.medianSeconds);
    EXPECT_EQ(summary.mostCommonLoss, "timeout");
}

TEST(BalanceReportTest, MedianOfOddAndEvenCounts) {
    EXPECT_FALSE(Median({}));
    // The input is unsorted on purpose: 1, 3, 7 has 3 in the middle, and 1, 3, 4, 10 gives (3 + 4)
    // / 2 = 3.5.
    EXPECT_DOUBLE_EQ(*Median({7, 1, 3}), 3);
    EXPECT_DOUBLE_EQ(*Median({4, 1, 3, 10}), 3.5);
}

struct ProblemCase {
    const char* name;
    bool perfectWins;
    std::optional<WinRateRange> range;
    /// Games won of four.
    int won;
    // The exact lines BalanceProblems must return; empty for a level that passes.
    std::vector<std::string> problems;
};

class BalanceProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(BalanceProblemTest, FailsOnlyALevelThePerfectBotLosesOrOutsideItsRange) {
    const ProblemCase& c = GetParam();
    BalanceLevel level{.level = 2, .perfectWins = c.perfectWins, .range = c.range};
    // The first `won` of four games are wins, so the rate is won / 4: 3 gives 75%.
    for (int i = 0; i < 4; ++i)
        level.games.push_back(i < c.won ? Won(3, 5) : Lost("The towers fell"));
    const LevelSummary summary = Summarize(level);
    EXPECT_EQ(BalanceProblems({summary}, "average"), c.problems);
    // Passes and the list of problems have to agree: a level passes exactly when it has no line in
    // the list.
    EXPECT_EQ(summary.Passes(), c.problems.empty());
}

// Three wins of four equal the upper bound of 0.75, which shows that the bounds belong to the
// range. The unwinnable level has no range and is reported because of perfectWins alone, not for
// its win rate of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceProblemTest,
    ::testing::Values(ProblemCase{"NoRange", true, std::nullopt, 1, {}},
                      ProblemCase{"InsideOnTheBounds", true, WinRateRange{0.5f, 0.75f}, 3, {}},
                      ProblemCase{"BelowTheRange",
                                  true,
                                  WinRateRange{0.6f, 0.9f},
                                  2,
                                  {"level 2: average win rate 50% is outside 60%-90%"}},
                      ProblemCase{"AboveTheRange",
                                  true,
                                  WinRateRange{0.0f, 0.5f},
                                  4,
                                  {"level 2: average win rate 100% is outside 0%-50%"}},
                      ProblemCase{"UnwinnableForThePerfectBot",
                                  false,
                                  std::nullopt,
                                  0,
                                  {"level 2: the perfect bot does not win it (seed 1)"}}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

// getline adds no empty line for a final line break, so the number of lines is the number of table
// rows plus the header.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(BalanceTableTest, ColumnsLineUpWhateverTheWidthOfTheirValues) {
    // The two levels differ in the width of nearly every value: 1 and 12, 3 and 13 shots, 4.66 and
    // 104.5 seconds. The first has no range, yet the check below still wants something printed in
    // that column.
    const std::vector<LevelSummary> levels{
        Summarize({.level = 1, .games = {Won(3, 4.66)}}),
        Summarize({.level = 12,
                   .games = {Won(13, 104.5), Lost("The robot reached you")},
                   .range = WinRateRange{0.25f, 0.8f}}),
    };
    const std::vector<std::string> lines = Lines(FormatBalanceTable(levels));
    ASSERT_EQ(lines.size(), 3u);
    // Every column but the last ends where its header ends.
    for (const char* header : {"level", "games", "win rate", "range", "median shots", "median seconds"}) {
        // `end` is the position just after the header's last letter. For "level" at the start of
        // the line it is 5, so a row needs its last digit at 4 and a blank at 5: the values are
        // aligned to the right.
        const size_t end = lines[0].find(header) + std::string(header).size();
        for (size_t row = 1; row < lines.size(); ++row) {
            // Guards the two index accesses below against a row that is too short.
            ASSERT_GT(lines[row].size(), end) << header;
            EXPECT_NE(lines[row][end - 1], ' ') << header << " in row " << row << ": " << lines[row];
            EXPECT_EQ(lines[row][end], ' ') << header << " in row " << row << ": " << lines[row];
        }
    }
    EXPECT_NE(lines[1].find("100%"), std::string::npos) << lines[1];
    // 4.66 seconds appear rounded to one decimal.
    EXPECT_NE(lines[1].find("4.7"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("25%-80%"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("104.5"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("The robot reached you")) << lines[2];
}

TEST(BalanceChartTest, BarsRiseToTheWinRateInThePassOrFailColour) {
    // Level 1 is won in every game and has no range, so it passes; level 2 is won half the time
    // against a range of 90% to 100%, so it fails.
    const std::vector<LevelSummary> levels{
        Summarize({.level = 1, .games = {Won(3, 5), Won(3, 5)}}),
        Summarize({.level = 2, .games = {Won(3, 5), Lost("timeout")}, .range = WinRateRange{0.9f, 1.0f}}),
    };
    const auto chart = DrawWinRateChart(levels);
    ASSERT_GT(chart->Width(), 0);
    // Scan each bar's slot from the bottom up for its coloured pixels.
    const auto barTop = [&](int x) {
        // Rows count upwards from the bottom, so the last coloured row found is the top of the
        // bar; -1 means the column has no coloured pixel.
        int top = -1;
        for (int y = 0; y < chart->Height(); ++y) {
            const engine::Color32 pixel = chart->GetPixel32(x, y);
            // Greys have equal red and green and so are skipped; just a clear lead of green or red
            // counts as part of a bar.
            if (pixel.g > pixel.r + 40 || pixel.r > pixel.g + 80) top = y;
        }
        return top;
    };
    // These margins, 56 pixels on the left and 16 on the right, have to match the chart's layout.
    // A width of 472 would give two slots of 200, with the columns read at 156 and 306.
    const int plotLeft = 56;
    const int slot = (chart->Width() - plotLeft - 16) / 2;
    const int first = plotLeft + slot / 2;
    const int second = plotLeft + slot + slot / 4;
    // Row 60 must lie inside both bars, including the lower one, for the colours to be theirs.
    const engine::Color32 pass = chart->GetPixel32(first, 60);
    const engine::Color32 fail = chart->GetPixel32(second, 60);
    EXPECT_GT(pass.g, pass.r) << "the level that passes is green";
    EXPECT_GT(fail.r, fail.g) << "the level below its range is red";
    EXPECT_GT(barTop(first), barTop(second) + 100) << "100% stands about twice as high as 50%";

    // Encodes the chart and reads it back, which proves that the PNG is readable and keeps its
    // size; the pixels are not compared.
    const auto decoded = engine::Texture2D::FromPng(chart->EncodeToPng());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), chart->Width());
    EXPECT_EQ(decoded->Height(), chart->Height());
}

}  // namespace
}  // namespace sniper::app
