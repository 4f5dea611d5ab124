#include "engine/log/check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/log/log.h"

namespace engine::check_detail {

void Fail(const char* file, int line, const char* condition, std::string_view message) {
    // Straight to stderr: the log's sinks may be what is broken, and nothing may run after this.
    std::fprintf(stderr, "%s:%d: check failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

void Report(const char* file, int line, const char* condition, std::string_view message) {
    Log::Error("{0} ({1}:{2}: {3})", message, file, line, condition);
}

}  // namespace engine::check_detail
