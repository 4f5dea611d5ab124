#pragma once
// The running world's preferences store: "preferences.sqlite" in the player's data folder,
// opened on first use (see OpenDataFolderStore for a damaged, write-protected or busy folder).
// Without a data folder, or when the file cannot be used, the store lives in memory for the run,
// after an error in the log.

#include "engine/storage/data_folder_store.h"
#include "engine/storage/prefs_store.h"

namespace engine {

PrefsStore& Preferences();

}  // namespace engine
