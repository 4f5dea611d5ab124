#include "engine/storage/file_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

// The holder writes its process id into the file; a second game reads it to say who holds it.
std::string ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t size = pread(fd, buffer, sizeof buffer - 1, 0);
    if (size <= 0) return {};
    std::string_view text(buffer, static_cast<size_t>(size));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return std::string(text);
}

void WriteHolder(int fd) {
    const std::string pid = fmt::format("{}\n", getpid());
    // Only a hint for the message of a second game: a failed write changes nothing.
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::filesystem::path& file, bool* heldElsewhere,
                                               std::string* error) {
    if (heldElsewhere) *heldElsewhere = false;
    const auto fail = [&](std::string cause) {
        if (error) *error = fmt::format("cannot lock '{}': {}", file.string(), cause);
        return nullptr;
    };

    bool writable = true;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock needs no write access: an existing file in a write-protected folder still works.
        writable = false;
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) return fail(std::strerror(errno));
    std::unique_ptr<FileLock> lock(new FileLock(fd));

    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return fail(std::strerror(errno));
        if (heldElsewhere) *heldElsewhere = true;
        const std::string holder = ReadHolder(fd);
        if (error) {
            *error = holder.empty() ? fmt::format("'{}' is locked by another process", file.string())
                                    : fmt::format("'{}' is locked by process {}", file.string(), holder);
        }
        return nullptr;
    }
    if (writable) WriteHolder(fd);
    return lock;
}

FileLock::~FileLock() {
    // Closing the only descriptor gives the lock back.
    close(fd_);
}

}  // namespace engine
