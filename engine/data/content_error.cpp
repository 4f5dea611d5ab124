/*
 * Records content problems in the caller's list and the log, and supplies helpers for describing
 * where a problem is, showing the value found and reading integers without loss.
 */
#include "engine/data/content_error.h"

#include <cmath>
#include <limits>

#include "engine/log/log.h"

namespace engine {

void ReportContentError(ContentErrors& errors, std::string file, std::string jsonPath, std::string message) {
    // Logging comes first because the next line moves the strings away.
    Log::Error("{}: {}: {}", file, jsonPath, message);
    errors.push_back({std::move(file), std::move(jsonPath), std::move(message)});
}

void AppendJsonPointer(std::string& pointer, std::string_view key) {
    pointer += '/';
    // Escaping in a single pass keeps an added '~' from being escaped again: the key "a/b~c"
    // appends "/a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

void AppendJsonPointer(std::string& pointer, size_t index) {
    pointer += '/';
    pointer += std::to_string(index);
}

std::string DescribeJson(const Json& value) {
    constexpr size_t kMaxLength = 60;
    // Replacing invalid UTF-8 keeps a broken file from turning the message itself into an error.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kMaxLength) {
        // The limit includes the dots: 75 bytes become 57 plus three.
        text.resize(kMaxLength - 3);
        text += "...";
    }
    return text;
}

std::optional<int64_t> JsonInteger(const Json& value) {
    // Unsigned values also pass is_number_integer, so they are tested first, and those above the
    // int64 maximum are refused instead of wrapping.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    // 3.0 gives 3; 3.5 and 1e300 give nullopt.
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 2^63 is the first double outside int64.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<int64_t>(d);
        }
    }
    return std::nullopt;
}

}  // namespace engine
