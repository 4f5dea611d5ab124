#pragma once
// Problems found in content files. Loading never stops at one: each problem is recorded with the
// file, the JSON path inside it and what was expected, written to the log, and loading goes on
// with a safe fallback.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Content files keep their key order (error order follows the file; records write in order).
using Json = nlohmann::ordered_json;

struct ContentError {
    /// Content path of the file ("prefabs/laser_robot.json").
    std::string file;
    /// JSON-pointer style path inside the file ("/children/2/components/0/_maxHP"); empty for the
    /// file as a whole.
    std::string jsonPath;
    /// What was expected, e.g. `expected a number, got "abc"`.
    std::string message;
};

using ContentErrors = std::vector<ContentError>;

/// Records the error and writes it to the engine log as "file: jsonPath: message".
void ReportContentError(ContentErrors& errors, std::string file, std::string jsonPath, std::string message);

/// Appends "/key" to a JSON pointer, escaping '~' and '/' as JSON pointers do.
void AppendJsonPointer(std::string& pointer, std::string_view key);
void AppendJsonPointer(std::string& pointer, size_t index);

/// A short text of a JSON value for messages: `"abc"`, `12`, `[1,2]`; long values are cut.
std::string DescribeJson(const Json& value);

/// An integral JSON number (3, or 3.0) as a 64-bit integer; nullopt for anything else.
std::optional<int64_t> JsonInteger(const Json& value);

}  // namespace engine
