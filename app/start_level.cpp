/*
 * Stores --level as a zero-based counter: 3 becomes 2, and -1 leaves stored progress alone.
 */
#include "app/start_level.h"

#include "engine/storage/preferences.h"

namespace sniper::app {

void ApplyStartLevel(const Options& options) {
    if (options.level > 0) engine::Preferences().SetInt("currentLevel", options.level - 1);
}

}  // namespace sniper::app
