#include "app/content_check_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/asset_store.h"
#include "engine/data/content_check.h"
#include "engine/log/log.h"
#include "game/checks/level_database_check.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {

// Every file present is checked by the folder walk; the one file the game cannot start without
// would go unnoticed if it were absent.
void CheckStartScene(const Options& options, engine::ContentErrors& errors) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec)) return;  // reported by the walk
    std::optional<std::string> scene = engine::AssetStore::NormalizePath(options.scene);
    if (scene && std::filesystem::is_regular_file(options.contentDir / *scene, ec)) return;
    engine::ReportContentError(errors, scene.value_or(options.scene), "",
                               "the start scene is missing (the game starts with it)");
}

}  // namespace

int RunContentCheck(const Options& options) {
    RegisterEverything();
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    engine::World world(worldOptions);
    engine::ContentErrors errors;
    int files = engine::CheckContent(options.contentDir, errors);
    CheckStartScene(options, errors);
    // Then what the files say, level by level: whether each level can be played as meant.
    checks::LevelFindings findings;
    int levels = checks::CheckLevelDatabase(options.contentDir, options.scene, findings);
    for (const checks::LevelFinding& finding : findings)
        engine::Log::Error("{}: {}: {}", finding.file, finding.objectPath, finding.message);
    std::printf("checked %d level%s: %zu problem%s\n", levels, levels == 1 ? "" : "s", findings.size(),
                findings.size() == 1 ? "" : "s");
    // The errors were written to the log as they were found; end with a summary.
    const size_t total = errors.size() + findings.size();
    std::printf("checked %d content files: %zu error%s\n", files, total, total == 1 ? "" : "s");
    return total == 0 ? 0 : 1;
}

}  // namespace sniper::app
