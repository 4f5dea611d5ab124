/*
 * Runs the game without a window for a limited number of fixed-length frames and prints one
 * summary line, or hands over to RunReplay when a recorded run is given.
 */
#include "app/headless_run.h"

#include <cstdio>

#include "app/game_start.h"
#include "app/replay_run.h"
#include "engine/log/log.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds at 60 frames per second
}

int RunHeadless(const Options& options) {
    if (!options.replay.empty()) return RunReplay(options);
    const engine::WorldOptions worldOptions = WorldOptionsFor(options, true);
    auto world = CreateGameWorld(worldOptions);
    ApplyScreenOptions(options, *world);
    if (!LoadStartScene(options, *world)) return 1;
    if (options.debugDraw) AddDebugLinesView(*world);
    // An explicit --frames 0 gets the default length too.
    int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    int ran = 0;
    while (ran < frames && !world->QuitRequested()) {
        world->RunFrame(worldOptions.fixedFrameSeconds);
        ++ran;
    }
    // `ran` is below the requested count when the game quit early.
    std::printf("frames=%d game_seconds=%.2f objects=%d\n", ran, world->GetClock().gameTime,
                world->GetScene().ObjectCount());
    return 0;
}

}  // namespace sniper::app
