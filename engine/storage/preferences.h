#pragma once
// The running world's preferences store: "preferences.sqlite" in the player's data folder,
// opened on first use. Without a data folder (or when the file cannot be opened) the store lives
// in memory for the run, after an error in the log.

#include "engine/storage/prefs_store.h"

namespace engine {

PrefsStore& Preferences();

/// File name of the store inside the data folder.
inline constexpr const char* kPreferencesFile = "preferences.sqlite";

}  // namespace engine
