#pragma once
// What every kind of run does to start the game: the world the options ask for, the stored
// level counter for --level, the start scene and the developer line view.

#include <functional>

#include "app/options.h"
#include "engine/core/ref.h"
#include "engine/loop/world.h"

namespace sniper {
class DebugLinesView;
}

namespace sniper::autoplay {
class AutoplayBot;
}

namespace sniper::app {

/// Game seconds one level may take in an autoplay run before the run gives up on it.
inline constexpr double kAutoplayLevelCapSeconds = 5 * 60;

/// Seed, data and content folders from the command line.
engine::WorldOptions WorldOptionsFor(const Options& options, bool headless);

/// The run's safe area on the world's screen; headless worlds also take the asked-for size (a
/// window's screen follows the window).
void ApplyScreenOptions(const Options& options, engine::World& world);

/// Stores the level counter for --level (the managers read it when they set up), then loads the
/// options' scene. False, with a message on stderr, when the scene cannot start.
bool LoadStartScene(const Options& options, engine::World& world);

/// Adds the developer line view (--debug-draw, F3) as a root of its own, kept across scene loads.
engine::Ref<DebugLinesView> AddDebugLinesView(engine::World& world);
/// Shows the view, adding it the first time, or hides it.
void ToggleDebugLinesView(engine::World& world, engine::Ref<DebugLinesView>& view);

/// Lets the bot play `options.levels` levels, one printed line per level. `runFrame` runs one
/// frame and says whether the run may go on. 0 when every level ended in a win or a loss, 1 on
/// a timeout, 2 when the run stopped before the levels were played.
int PlayAndReport(const Options& options, engine::World& world, autoplay::AutoplayBot& bot,
                  const std::function<bool()>& runFrame);

}  // namespace sniper::app
