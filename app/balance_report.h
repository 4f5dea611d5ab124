#pragma once
// The balance report: what the balance bot's games of each level add up to (win rate, medians,
// the most common loss), the aligned table printed and written to the docs, and the problems
// that fail the run.

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"

namespace sniper::app {

/// One game of one level.
struct BalanceGame {
    autoplay::Outcome outcome = autoplay::Outcome::Timeout;
    int shots = 0;
    double seconds = 0;
    /// The level's loss reason ("timeout" for a game given up on, empty for a win).
    std::string lossReason;
};

/// The designer's win-rate range of a level for the skill played.
struct WinRateRange {
    float min = 0;
    float max = 1;
};

/// Every game of one level.
struct BalanceLevel {
    int level = 0;
    std::vector<BalanceGame> games;
    /// Whether the perfect bot wins the level with seed 1.
    bool perfectWins = true;
    std::optional<WinRateRange> range;
};

struct LevelSummary {
    int level = 0;
    int games = 0;
    float winRate = 0;
    /// Medians over the won games; none without a win.
    std::optional<double> medianShots;
    std::optional<double> medianSeconds;
    /// The most common loss reason (the first met of those as common); empty without a loss.
    std::string mostCommonLoss;
    bool perfectWins = true;
    std::optional<WinRateRange> range;
    /// The perfect bot wins and the win rate is inside the range.
    bool Passes() const;
};

LevelSummary Summarize(const BalanceLevel& level);

/// The middle value (the mean of the middle two for an even count); none for no values.
std::optional<double> Median(std::vector<double> values);

/// The table, one row per level under a header, columns aligned, each line ended by a newline.
std::string FormatBalanceTable(const std::vector<LevelSummary>& levels);

/// One line per level that fails the run, saying why; empty when every level passes.
std::vector<std::string> BalanceProblems(const std::vector<LevelSummary>& levels, const std::string& skill);

}  // namespace sniper::app
