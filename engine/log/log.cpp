/*
 * Hands each log message to the registered sinks, which print it to stderr, append it to a file or
 * keep it in memory. Adding, removing and writing share one process-wide sink list. Messages are
 * not held back for later sinks, so one written before a sink is added never reaches it.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void TerminalSink::Write(LogLevel level, std::string_view message) {
    // Relies on LogLevel being declared in rising severity.
    if (level < minimum_) return;
    if (level == LogLevel::Info) {
        fmt::print(stderr, "{}\n", message);
    } else {
        fmt::print(stderr, "[{}] {}\n", ToString(level), message);
    }
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view message) {
    // A failed open leaves file_ null, and the sink then drops its lines silently.
    if (!file_) return;
    fmt::print(file_, "[{}] {}\n", ToString(level), message);
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view message) {
    // The view may refer to a temporary string made by the Log call, so the text is copied.
    lines_.push_back({level, std::string(message)});
}

bool CaptureSink::Contains(std::string_view fragment, LogLevel level) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

bool CaptureSink::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

int CaptureSink::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.level == level; }));
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = Sinks();
    // Compares pointers: a sink added twice is removed entirely, and an unknown one changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::Write(LogLevel level, std::string_view message) {
    // Copy: a sink may remove itself while writing.
    auto sinks = Sinks();
    // The copied pointers keep a removed sink alive, and it still gets this message.
    for (auto& sink : sinks)
        sink->Write(level, message);
}

}  // namespace engine
