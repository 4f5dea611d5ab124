#pragma once
// The balance chart: one bar per level for the win rate of the skill played (green when the level
// passes, red when it fails), the designer's range drawn over each bar that has one, a percent
// axis and the level numbers below.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/balance_report.h"
#include "engine/render/texture_2d.h"

namespace sniper::app {

std::shared_ptr<engine::Texture2D> DrawWinRateChart(const std::vector<LevelSummary>& levels);

/// Draws the chart and writes it as a PNG file; false (with a message on stderr) when it cannot
/// be written.
bool WriteWinRateChart(const std::vector<LevelSummary>& levels, const std::filesystem::path& file);

}  // namespace sniper::app
