#include "app/autoplay_run.h"

#include <cstdio>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/human_skill.h"
#include "app/game_start.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/setup/game_world.h"

namespace sniper::app {

int RunAutoplay(const Options& options) {
    const engine::WorldOptions worldOptions = WorldOptionsFor(options, true);
    auto world = CreateGameWorld(worldOptions);
    auto& input = engine::Input::Get().AddSource<engine::ScriptedInput>();
    // The bot plays on the screen asked for, as a window run would.
    ApplyScreenOptions(options, *world);
    if (!LoadStartScene(options, *world)) return 1;
    if (options.debugDraw) AddDebugLinesView(*world);
    const autoplay::Skill skill = autoplay::SkillNamed(options.skill).value_or(autoplay::Skill::Perfect);
    autoplay::AutoplayBot bot(input, {}, autoplay::MakeHand(skill, options.seed));
    int ran = 0;
    const auto step = [&] {
        if (options.frames > 0 && ran >= options.frames) return false;
        world->RunFrame(worldOptions.fixedFrameSeconds);
        ++ran;
        return !world->QuitRequested();
    };
    const int status = PlayAndReport(options, *world, bot, step);
    if (options.frames == 0) return status == 0 ? 0 : 1;

    // --frames sets the length of the run, as in a window: the game goes on after the bot's
    // levels until that many frames have run, and frames that run out during a level end the
    // run as asked.
    if (status == 0) {
        while (step()) {
        }
    }
    std::printf("frames=%d game_seconds=%.2f objects=%d\n", ran, world->GetClock().gameTime,
                world->GetScene().ObjectCount());
    const bool framesRanOut = ran >= options.frames;
    return status == 0 || (status == 2 && framesRanOut) ? 0 : 1;
}

}  // namespace sniper::app
