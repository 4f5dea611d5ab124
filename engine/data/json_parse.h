#pragma once
// Parsing JSON text from outside the program. Unlike a plain parse, this never builds a value
// nested deeper than kMaxJsonDepth (such text fails as a whole) and it lists every key that an
// object names twice, which a plain parse would resolve silently by keeping the last value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/content_error.h"

namespace engine {

/// A problem at one place of the text.
struct JsonProblem {
    /// JSON-pointer style path ("/children/0/_delay"); empty for the text as a whole.
    std::string jsonPath;
    std::string message;
};

struct JsonParseResult {
    /// False for malformed or too deeply nested text; `failure` says why and `value` is null.
    bool ok = false;
    Json value;
    JsonProblem failure;
    /// Keys named twice in one object; the value read last is kept.
    std::vector<JsonProblem> duplicateKeys;
};

JsonParseResult ParseJson(std::string_view text);

/// ParseJson with every problem reported as a content error of `file`: the value, or nullopt
/// when the text could not be read at all.
std::optional<Json> ParseContentJson(std::string_view text, std::string_view file, ContentErrors& errors);

}  // namespace engine
