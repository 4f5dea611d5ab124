// Costs of the game's own flow: persistence on a real preferences file, a cold start from the
// start scene to the tap-to-start screen, and the switch to the next level after the reward.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/data/asset_store.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "engine/storage/preferences.h"
#include "game/flow/editor_database.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/persistence/cache_util.h"
#include "game/setup/game_world.h"

namespace {

std::filesystem::path MakeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sniper-bench-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "sniper-bench";
}

// One committed set of a double through the cache (text form, SQLite commit in WAL mode).
void BM_PrefsSet(benchmark::State& state) {
    const std::filesystem::path dataDir = MakeDataDir();
    {
        engine::WorldOptions options;
        options.dataDir = dataDir;
        engine::World world(options);
        engine::Preferences();  // open the file outside the timed loop
        double money = 200;
        for (auto _ : state) {
            money += 0.5;
            sniper::CacheUtil::Set("money", money);
        }
        benchmark::DoNotOptimize(money);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
// Repetitions give the median among the aggregates (mean, median, stddev).
BENCHMARK(BM_PrefsSet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR")) return dir;
#ifdef SNIPER_SOURCE_DIR
    return std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

// A cold start, headless: a new world, the start scene loaded from its files (nothing cached),
// every manager set up, and the first frame, which opens the tap-to-start panel and builds the
// first level. The world's teardown is not timed.
void BM_StartToTapScreen(benchmark::State& state) {
    sniper::RegisterEverything();
    const std::filesystem::path dataDir = MakeDataDir();
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.contentDir = ContentDir();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto world = sniper::CreateGameWorld(options);
        engine::ContentErrors errors;
        if (!engine::LoadSceneFile("scenes/start.json", world->GetScene(), errors) || !errors.empty()) {
            state.SkipWithError("the start scene does not load cleanly");
            break;
        }
        world->RunFrame(options.fixedFrameSeconds);
        if (!sniper::Level::Instance()) {
            state.SkipWithError("no level was built");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        world.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_StartToTapScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reads a level's file again into its database entry: the level's own JSON is parsed and built,
// the prefabs it places come from the asset store's cache.
bool ReloadLevelFile(engine::LazyAssetRef<engine::Template>& level, engine::AssetStore& store) {
    if (!level) return false;
    engine::ContentErrors errors;
    engine::ContentFile file;
    if (!store.ReadFile(level->AssetPath(), file, errors) || !file.json) return false;
    engine::LoadRequest request{file.path, &*file.json, file.bytes, file.filePath, &store};
    auto loaded = std::dynamic_pointer_cast<engine::Template>(engine::LoadTemplateAsset(request, errors));
    if (!loaded || !errors.empty()) return false;
    loaded->SetAssetPath(file.path);
    level = engine::LazyAssetRef<engine::Template>(std::move(loaded));
    return true;
}

// Switches levels in a started game for as long as the benchmark runs; see BM_LevelSwitch.
void RunLevelSwitches(benchmark::State& state, const engine::WorldOptions& options, bool fromFile) {
    auto world = sniper::CreateGameWorld(options);
    engine::ContentErrors errors;
    if (!engine::LoadSceneFile("scenes/start.json", world->GetScene(), errors) || !errors.empty()) {
        state.SkipWithError("the start scene does not load cleanly");
        return;
    }
    world->RunFrame(options.fixedFrameSeconds);
    sniper::LevelManager* levels = sniper::LevelManager::Instance();
    sniper::EditorDatabase* database = sniper::EditorDatabase::Instance();
    if (!levels || !database || database->levelDatas.empty() || !sniper::Level::Instance()) {
        state.SkipWithError("no level was built");
        return;
    }
    const auto count = static_cast<int32_t>(database->levelDatas.size());
    int32_t next = (levels->currentIndex + 1) % count;
    size_t objects = 0;
    const size_t readBefore = engine::Assets().FilesRead();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (fromFile && !ReloadLevelFile(database->levelDatas[next], engine::Assets())) {
            state.SkipWithError("a level file does not load cleanly");
            break;
        }
        levels->DestroyCurrentLevel();
        levels->CreateLevel(next, false);
        world->RunFrame(options.fixedFrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        if (!sniper::Level::Instance()) {
            state.SkipWithError("no level was built");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        objects += database->levelDatas[next]->ObjectCount();
        next = (next + 1) % count;
    }
    // Objects per level built (whole levels are copied) and content files read per switch
    // (none while the store keeps the templates).
    state.counters["objects"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
    state.counters["files_read"] = benchmark::Counter(
        static_cast<double>(engine::Assets().FilesRead() - readBefore), benchmark::Counter::kAvgIterations);
}

// What taking the reward costs: the live level destroyed, the next one copied from its template,
// and the frame that follows, in which the old level goes and the new one has its first frame.
// Levels go round 2, 3, 1, ... With from_file:0 the templates are those the start scene loaded,
// as in the game; with from_file:1 each level's file is read and built again first.
void BM_LevelSwitch(benchmark::State& state) {
    sniper::RegisterEverything();
    const std::filesystem::path dataDir = MakeDataDir();
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.contentDir = ContentDir();
    RunLevelSwitches(state, options, state.range(0) != 0);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_LevelSwitch)
    ->ArgName("from_file")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
