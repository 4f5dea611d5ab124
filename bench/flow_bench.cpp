// Costs of the game's own persistence on a real preferences file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/loop/world.h"
#include "engine/storage/preferences.h"
#include "game/persistence/cache_util.h"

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

}  // namespace

BENCHMARK_MAIN();
