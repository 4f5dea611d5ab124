#include "app/headless_run.h"

#include <cstdio>

#include "app/start_level.h"
#include "engine/data/scene_file.h"
#include "engine/log/log.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds at 60 frames per second
}

int RunHeadless(const Options& options) {
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.headless = true;
    worldOptions.dataDir = options.dataDir;
    worldOptions.contentDir = options.contentDir;
    auto world = CreateGameWorld(worldOptions);

    ApplyStartLevel(options);
    engine::ContentErrors errors;
    if (!engine::LoadSceneFile(options.scene, world->GetScene(), errors)) {
        std::fprintf(stderr, "sniper: cannot start scene %s\n", options.scene.c_str());
        return 1;
    }
    int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    int ran = 0;
    while (ran < frames && !world->QuitRequested()) {
        world->RunFrame(worldOptions.fixedFrameSeconds);
        ++ran;
    }
    std::printf("frames=%d game_seconds=%.2f objects=%d\n", ran, world->GetClock().gameTime,
                world->GetScene().ObjectCount());
    return 0;
}

}  // namespace sniper::app
