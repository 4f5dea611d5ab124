// Costs of the game's own flow: persistence on a real preferences file, and a cold start from the
// start scene to the tap-to-start screen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "engine/storage/preferences.h"
#include "game/flow/level.h"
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

}  // namespace

BENCHMARK_MAIN();
