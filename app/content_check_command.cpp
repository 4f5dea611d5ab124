#include "app/content_check_command.h"

#include <cstdio>

#include "engine/data/content_check.h"
#include "engine/log/log.h"
#include "game/setup/game_world.h"

namespace sniper::app {

int RunContentCheck(const Options& options) {
    RegisterEverything();
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    engine::World world(worldOptions);
    engine::ContentErrors errors;
    int files = engine::CheckContent(options.contentDir, errors);
    // The errors were written to the log as they were found; end with a summary.
    std::printf("checked %d content files: %zu error%s\n", files, errors.size(),
                errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

}  // namespace sniper::app
