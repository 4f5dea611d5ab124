#pragma once
// FileLock: an advisory lock on a file, held for the object's life and given back by the system
// when the process ends in any way. The game takes one on its data folder so that a second game
// on the same folder notices the first.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FileLock {
public:
    /// Locks `file` (created if missing) without waiting. Null when another holder has it (then
    /// `heldElsewhere` is set and `error` names the holder's process when known) or when the file
    /// cannot be opened or locked (`error` says why). Another FileLock of the same process on the
    /// same file counts as another holder.
    static std::unique_ptr<FileLock> TryAcquire(const std::filesystem::path& file, bool* heldElsewhere,
                                                std::string* error);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
