#pragma once
// The preferences store of a player's data folder, opened so that no file can lock the player out
// or quietly lose what is played:
// - a damaged file (not a database, truncated, a foreign database) is moved aside, kept, and a new
//   store is started;
// - a write-protected file is read into memory: the run plays on from the stored progress but
//   cannot save;
// - a folder in use by another running game (its lock file is held) is read the same way, so the
//   two games never write over each other's progress.
// Every case but the first open of a sound file is logged as an error.

#include <filesystem>
#include <memory>

#include "engine/storage/file_lock.h"
#include "engine/storage/prefs_store.h"

namespace engine {

/// File names inside the data folder.
inline constexpr const char* kPreferencesFile = "preferences.sqlite";
inline constexpr const char* kDataFolderLockFile = "sniper.lock";

struct DataFolderStoreOptions {
    /// Opens the store file as a write-protected one (see PrefsAccess).
    PrefsAccess access = PrefsAccess::ReadWrite;
};

struct DataFolderStore {
    /// The folder's lock, held as long as the store is used (declared first, so it is given back
    /// only after the store has closed its file); null when another game holds it or the lock
    /// file cannot be made.
    std::unique_ptr<FileLock> lock;
    /// Never null: an in-memory store when the file cannot be used.
    std::unique_ptr<PrefsStore> store;
    /// True when sets reach the file; false when this run plays without saving.
    bool saves = false;
};

DataFolderStore OpenDataFolderStore(const std::filesystem::path& dataDir,
                                    const DataFolderStoreOptions& options = {});

/// Moves a store file and its "-wal" and "-shm" companions aside as
/// "<name>.damaged-<UTC time, YYYYMMDDTHHMMSSZ>" (then "-2", "-3"... when that name is taken, so
/// no earlier copy is overwritten). Returns the new path of the main file, or an empty path with
/// `error` set.
std::filesystem::path MoveDamagedStoreAside(const std::filesystem::path& file, std::string* error);

}  // namespace engine
