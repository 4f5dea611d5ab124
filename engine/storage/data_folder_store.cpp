/*
 * Opens the preferences store of a data folder and falls back in steps when that fails. The folder
 * lock is tried first, because moving a damaged store aside relies on no other game using the
 * folder. A damaged file is renamed and a fresh store opened in its place; a locked or read-only
 * one is read through a copy, and other failures lead to an in-memory store. The saves flag is set
 * only when the store was opened on the real file.
 */
#include "engine/storage/data_folder_store.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// SQLite's companions of a WAL-mode database; they belong to the main file and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// The stamp contains no colons or spaces, so it can be part of a file name. It resolves to one
// second, which is why the caller also tries numbered names.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:%Y%m%dT%H%M%SZ}", utc);
}

// Looks at the link itself rather than its target, so a dangling symbolic link still counts as a
// taken name. The companion names must be free too, as they are renamed along.
bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(fs::path(file.string() + suffix), ec))) return true;
    }
    return false;
}

// The progress that can be read without writing the file, or a new in-memory store.
std::unique_ptr<PrefsStore> CopyOrNew(const fs::path& file) {
    std::string error;
    if (auto copy = PrefsStore::OpenCopy(file, &error)) return copy;
    std::error_code ec;
    // A missing file is normal on a first run and is not logged; only a file that exists but
    // cannot be copied is an error.
    if (fs::exists(file, ec)) Log::Error("Preferences: {}; this run starts from a new store", error);
    return PrefsStore::OpenInMemory();
}

}  // namespace

fs::path MoveDamagedStoreAside(const fs::path& file, std::string* error) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path target = base;
    // The lock of the data folder keeps other games out, so nothing takes the name in between.
    for (int n = 2; AnyExists(target); ++n)
        target = fmt::format("{}-{}", base, n);

    std::error_code ec;
    // The main file goes first: if this fails, the companions have not been touched and still sit
    // beside it.
    fs::rename(file, target, ec);
    if (ec) {
        if (error)
            *error =
                fmt::format("cannot move '{}' to '{}': {}", file.string(), target.string(), ec.message());
        return {};
    }
    for (const char* suffix : kCompanions) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target.string() + suffix, ec);
        // A companion left behind would be taken for the new store's: remove it rather than keep it.
        if (ec) fs::remove(companion, ec);
    }
    return target;
}

DataFolderStore OpenDataFolderStore(const fs::path& dataDir, const DataFolderStoreOptions& options) {
    DataFolderStore opened;
    const fs::path file = dataDir / kPreferencesFile;
    std::error_code ec;
    fs::create_directories(dataDir, ec);

    bool heldElsewhere = false;
    std::string lockError;
    opened.lock = FileLock::TryAcquire(dataDir / kDataFolderLockFile, &heldElsewhere, &lockError);
    if (heldElsewhere) {
        Log::Error(
            "Preferences: the data folder '{}' is in use by another running game ({}); this run plays "
            "without saving",
            dataDir.string(), lockError);
        // Another game owns the file, so this run takes a copy and returns before any step that
        // could open or move the original.
        opened.store = CopyOrNew(file);
        return opened;
    }
    if (!opened.lock)
        Log::Warning("Preferences: {}; a second game on this folder would go unnoticed", lockError);

    std::string error;
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    opened.store = PrefsStore::Open(file, &error, &failure, options.access);
    // Only a store reported as damaged is moved; one that failed for another reason stays where it
    // is.
    if (!opened.store && failure == PrefsOpenFailure::Damaged) {
        std::string moveError;
        const fs::path aside = MoveDamagedStoreAside(file, &moveError);
        if (aside.empty()) {
            Log::Error("Preferences: {}; {}", error, moveError);
        } else {
            Log::Error("Preferences: {}; kept it as '{}' and started a new store", error, aside.string());
            // Overwrites error and failure, so the fallbacks below judge this second attempt. If
            // the move failed, the first result stands and leads to the in-memory store.
            opened.store = PrefsStore::Open(file, &error, &failure, options.access);
        }
    }
    if (opened.store) {
        opened.saves = true;
        return opened;
    }
    if (failure == PrefsOpenFailure::ReadOnly) {
        Log::Error("Preferences: {}; the progress is read from it but this run cannot save", error);
        opened.store = CopyOrNew(file);
    } else {
        Log::Error("Preferences: {}; progress of this run will not be kept", error);
        opened.store = PrefsStore::OpenInMemory();
    }
    return opened;
}

}  // namespace engine
