/*
 * Probes backup names until one is free, then copies; the original stays.
 */
#include "game/persistence/damaged_value.h"

#include <fmt/format.h>

#include "game/persistence/player_prefs.h"

namespace sniper {

std::string KeepDamagedValue(std::string_view key) {
    std::string backup = fmt::format("{}_corrupt", key);
    // Numbering starts at 2 because the plain name counts as the first backup.
    for (int n = 2; PlayerPrefs::HasKey(backup); ++n)
        backup = fmt::format("{}_corrupt_{}", key, n);
    if (!PlayerPrefs::CopyKey(key, backup)) return {};
    return backup;
}

}  // namespace sniper
