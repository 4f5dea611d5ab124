#pragma once
// Runs the level checker on every level of the game's level database: the EditorDatabase of the
// start scene, with the layer names and collision matrix of that scene's physics settings.

#include <filesystem>
#include <string_view>

#include "game/checks/level_report.h"

namespace sniper::checks {

/// Checks each level that `startScene` (a content path) lists; returns how many were checked.
/// Problems of the files themselves are left to the content checker: a level that does not load
/// is not checked here.
int CheckLevelDatabase(const std::filesystem::path& contentDir, std::string_view startScene,
                       LevelFindings& findings);

}  // namespace sniper::checks
