#pragma once
// The runtime's own checks, on in every build (release builds drop `assert`, so it is not used).
//
//   ENGINE_CHECK(condition, "message {0}", args...)
//       A broken invariant of the code: when the condition is false the process stops at once,
//       printing file, line, the condition and the message. Death tests cover the ones that matter.
//
//   if (!ENGINE_GUARD(condition, "message {0}", args...)) return safeValue;
//       A fault the game survives: when the condition is false the first failure at this place
//       is logged as an error (later ones stay quiet, so a per-frame fault cannot flood the log)
//       and the expression is false, so the caller goes on with a safe value.
//
// The message is formatted only when the check fails.

#include <fmt/format.h>

#include <atomic>
#include <string>
#include <string_view>

namespace engine::check_detail {

[[noreturn]] void Fail(const char* file, int line, const char* condition, std::string_view message);
void Report(const char* file, int line, const char* condition, std::string_view message);

template <class... Args>
std::string Message(fmt::format_string<Args...> format, Args&&... args) {
    return fmt::format(format, std::forward<Args>(args)...);
}

/// Logs the first failure of one call site; always false.
template <class MakeMessage>
bool GuardFailed(std::atomic<bool>& reported, const char* file, int line, const char* condition,
                 MakeMessage&& makeMessage) {
    if (!reported.exchange(true, std::memory_order_relaxed)) Report(file, line, condition, makeMessage());
    return false;
}

}  // namespace engine::check_detail

#define ENGINE_CHECK(condition, ...)                                                    \
    do {                                                                                \
        if (!(condition)) [[unlikely]]                                                  \
            ::engine::check_detail::Fail(__FILE__, __LINE__, #condition,                \
                                         ::engine::check_detail::Message(__VA_ARGS__)); \
    } while (false)

#define ENGINE_GUARD(condition, ...)                   \
    (static_cast<bool>(condition) ||                   \
     ::engine::check_detail::GuardFailed(              \
         []() -> std::atomic<bool>& {                  \
             static std::atomic<bool> reported{false}; \
             return reported;                          \
         }(),                                          \
         __FILE__, __LINE__, #condition, [&] { return ::engine::check_detail::Message(__VA_ARGS__); }))
