#include "app/autoplay_run.h"

#include "app/autoplay/autoplay_bot.h"
#include "app/game_start.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/setup/game_world.h"

namespace sniper::app {

int RunAutoplay(const Options& options) {
    const engine::WorldOptions worldOptions = WorldOptionsFor(options, true);
    auto world = CreateGameWorld(worldOptions);
    auto& input = engine::Input::Get().AddSource<engine::ScriptedInput>();
    if (!LoadStartScene(options, *world)) return 1;
    autoplay::AutoplayBot bot(input);
    const int status = PlayAndReport(options, *world, bot, [&] {
        world->RunFrame(worldOptions.fixedFrameSeconds);
        return !world->QuitRequested();
    });
    return status == 0 ? 0 : 1;
}

}  // namespace sniper::app
