/*
 * Boils the games of each level down to one summary, then turns the summaries into a text table
 * and a list of failures. Won games feed the medians and the win rate, while the others are
 * counted by loss reason. A missing value stays an empty optional until it is formatted, where it
 * becomes a dash. Verdicts compare the stored shares, and rounding happens only in the text.
 */
#include "app/balance_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace sniper::app {

namespace {

// Rounds to the nearest whole percent, halves upwards: 0.625 prints as 63%. A rate of 0.596 prints
// as 60% yet still lies below a minimum of 0.6.
std::string Percent(float share) {
    return fmt::format("{}%", static_cast<int>(std::lround(share * 100.0f)));
}

std::string Number(const std::optional<double>& value) {
    return value ? fmt::format("{:.1f}", *value) : std::string("-");
}

std::string RangeText(const std::optional<WinRateRange>& range) {
    return range ? Percent(range->min) + "-" + Percent(range->max) : std::string("-");
}

}  // namespace

// Both ends of the range count as inside. Without a range, the perfect bot's win alone decides.
bool LevelSummary::Passes() const {
    return perfectWins && (!range || (range->min <= winRate && winRate <= range->max));
}

// Sorts its own copy, so the caller's order is kept. For 9, 3, 6, 4 the middle two are 4 and 6,
// which gives 5.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

LevelSummary Summarize(const BalanceLevel& level) {
    LevelSummary summary{.level = level.level,
                         .games = static_cast<int>(level.games.size()),
                         .perfectWins = level.perfectWins,
                         .range = level.range};
    std::vector<double> shots;
    std::vector<double> seconds;
    // Reasons in the order first met, so that a tie goes to the earliest seed's.
    std::vector<std::pair<std::string, int>> losses;
    for (const BalanceGame& game : level.games) {
        if (game.outcome == autoplay::Outcome::Won) {
            shots.push_back(game.shots);
            seconds.push_back(game.seconds);
            continue;
        }
        auto it = std::find_if(losses.begin(), losses.end(),
                               [&](const auto& entry) { return entry.first == game.lossReason; });
        if (it == losses.end()) {
            losses.emplace_back(game.lossReason, 1);
        } else {
            ++it->second;
        }
    }
    // Each win added one entry to shots, so its size is the number of wins: 7 of 10 games give
    // 0.7. Without games the rate stays 0 instead of dividing by zero.
    if (!level.games.empty())
        summary.winRate = static_cast<float>(shots.size()) / static_cast<float>(level.games.size());
    summary.medianShots = Median(shots);
    summary.medianSeconds = Median(seconds);
    int most = 0;
    for (const auto& [reason, count] : losses) {
        // The strict comparison keeps the first reason met on a tie; with >= the last one would
        // win.
        if (count > most) {
            most = count;
            summary.mostCommonLoss = reason;
        }
    }
    return summary;
}

std::string FormatBalanceTable(const std::vector<LevelSummary>& levels) {
    constexpr size_t kColumns = 7;
    using Row = std::array<std::string, kColumns>;
    std::vector<Row> rows{
        {"level", "games", "win rate", "range", "median shots", "median seconds", "most common loss"}};
    for (const LevelSummary& level : levels) {
        std::string loss = level.mostCommonLoss.empty() ? "-" : level.mostCommonLoss;
        if (!level.perfectWins) loss += " (the perfect bot loses it)";
        rows.push_back({std::to_string(level.level), std::to_string(level.games), Percent(level.winRate),
                        RangeText(level.range), Number(level.medianShots), Number(level.medianSeconds),
                        loss});
    }
    std::array<size_t, kColumns> widths{};
    // The header is a row too, so no column gets narrower than its title.
    for (const Row& row : rows) {
        for (size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        // Numbers line up on the right; the loss text, last, reads from the left.
        for (size_t i = 0; i + 1 < kColumns; ++i)
            line += fmt::format("{:>{}}  ", row[i], widths[i]);
        line += row[kColumns - 1];
        table += line + "\n";
    }
    return table;
}

std::vector<std::string> BalanceProblems(const std::vector<LevelSummary>& levels, const std::string& skill) {
    std::vector<std::string> problems;
    for (const LevelSummary& level : levels) {
        if (!level.perfectWins)
            problems.push_back(
                fmt::format("level {}: the perfect bot does not win it (seed 1)", level.level));
        // Checked apart from the perfect bot's result, so one level can add two lines. Together
        // the two checks must stay the exact opposite of Passes(), or the list and the verdict
        // would disagree.
        if (level.range && !(level.range->min <= level.winRate && level.winRate <= level.range->max)) {
            problems.push_back(fmt::format("level {}: {} win rate {} is outside {}", level.level, skill,
                                           Percent(level.winRate), RangeText(level.range)));
        }
    }
    return problems;
}

}  // namespace sniper::app
