#include "app/autoplay_run.h"

#include <cstdio>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/start_level.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/setup/game_world.h"

namespace sniper::app {

int RunAutoplay(const Options& options) {
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.headless = true;
    worldOptions.dataDir = options.dataDir;
    worldOptions.contentDir = options.contentDir;
    auto world = CreateGameWorld(worldOptions);
    auto& input = engine::Input::Get().AddSource<engine::ScriptedInput>();

    ApplyStartLevel(options);

    engine::ContentErrors errors;
    if (!engine::LoadSceneFile(options.scene, world->GetScene(), errors)) {
        std::fprintf(stderr, "sniper: cannot start scene %s\n", options.scene.c_str());
        return 1;
    }
    autoplay::AutoplayBot bot(input);
    for (int played = 0; played < options.levels; ++played) {
        const std::vector<autoplay::LevelStats> stats =
            autoplay::PlayLevels(*world, bot, 1, kAutoplayLevelCapSeconds);
        if (stats.empty()) return 1;  // the game quit
        std::printf("%s\n", autoplay::FormatLevelLine(stats.front()).c_str());
        std::fflush(stdout);
        if (stats.front().outcome == autoplay::Outcome::Timeout) return 1;
    }
    return 0;
}

}  // namespace sniper::app
