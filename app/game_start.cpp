/*
 * Takes a run from parsed options to a playing game. A caller makes its world from WorldOptionsFor
 * and passes it to LoadStartScene, which stores the level counter, starts a recording if one is
 * asked for and then loads the scene, in that order. PlayAndReport drives the bot through a world
 * prepared this way.
 */
#include "app/game_start.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/replay_recorder.h"
#include "engine/data/scene_file.h"
#include "engine/storage/preferences.h"
#include "game/flow/level_limits.h"
#include "game/foundation/debug_lines_view.h"
#include "game/foundation/scene_loading.h"

namespace sniper::app {

engine::WorldOptions WorldOptionsFor(const Options& options, bool headless) {
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.headless = headless;
    worldOptions.dataDir = options.dataDir;
    worldOptions.contentDir = options.contentDir;
    return worldOptions;
}

void ApplyScreenOptions(const Options& options, engine::World& world) {
    engine::Screen& screen = world.GetScreen();
    if (options.headless) {
        screen.width = options.width;
        screen.height = options.height;
    }
    // The names follow the order in which Options stores the edges: left, top, right, bottom.
    const auto& [left, top, right, bottom] = options.safeArea;
    screen.safeArea = {.left = left, .top = top, .right = right, .bottom = bottom};
}

bool LoadStartScene(const Options& options, engine::World& world) {
    // Opened before anything plays, so a damaged, read-only or busy data folder is told at start.
    engine::PrefsStore& preferences = engine::Preferences();
    // Levels are 1-based on the command line and 0-based in the store, so --level 3 stores 2. The
    // default of -1 leaves the stored progress alone.
    if (options.level > 0) preferences.SetInt("currentLevel", std::min(options.level, kMaxLevelNumber) - 1);
    // The recording starts from the stored progress the scene is about to read.
    ReplayRecorder* recorder = nullptr;
    // This comes after the counter is stored, so a level chosen with --level is part of the
    // progress the recording starts from.
    if (!options.record.empty()) {
        std::string problem;
        recorder = ReplayRecorder::Start(world, options.record, options.scene, options.replayCheck, problem);
        if (!recorder) {
            std::fprintf(stderr, "sniper: cannot record: %s\n", problem.c_str());
            return false;
        }
    }
    engine::ContentErrors errors;
    if (!engine::LoadSceneFile(options.scene, world.GetScene(), errors)) {
        // The recorder is already running here, so a failed load has to give it up explicitly.
        if (recorder) recorder->Abandon();
        std::fprintf(stderr, "sniper: cannot start scene %s\n", options.scene.c_str());
        return false;
    }
    return true;
}

engine::Ref<DebugLinesView> AddDebugLinesView(engine::World& world) {
    engine::SceneObject& root = world.GetScene().CreateObject("DebugLines");
    SceneLoading::KeepAcrossLoads(root);
    return root.Add<DebugLinesView>();
}

void ToggleDebugLinesView(engine::World& world, engine::Ref<DebugLinesView>& view) {
    // The first call fills the caller's reference; later calls flip that same view instead of
    // adding another.
    if (!view) {
        view = AddDebugLinesView(world);
        return;
    }
    view->SetEnabled(!view->Enabled());
}

int PlayAndReport(const Options& options, engine::World& world, autoplay::AutoplayBot& bot,
                  const std::function<bool()>& runFrame) {
    // Asking for one level at a time lets each result be printed and flushed as soon as the level
    // ends. A lost level counts as played, and a timed-out one still gets its line before the run
    // stops.
    for (int played = 0; played < options.levels; ++played) {
        const std::vector<autoplay::LevelStats> stats =
            autoplay::PlayLevels(world, bot, 1, kAutoplayLevelCapSeconds, runFrame);
        if (stats.empty()) return 2;  // closed, the game quit or the frames ran out
        std::printf("%s\n", autoplay::FormatLevelLine(stats.front()).c_str());
        std::fflush(stdout);
        if (stats.front().outcome == autoplay::Outcome::Timeout) return 1;
    }
    return 0;
}

}  // namespace sniper::app
