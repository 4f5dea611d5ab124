#include "engine/data/json_parse.h"

#include <fmt/format.h>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/data/content_limits.h"

namespace engine {

namespace {

// Keys named twice are listed up to this many per text; a generated file full of them would
// otherwise flood the log.
constexpr size_t kMaxListedDuplicates = 100;
// Ordered objects find keys by walking their members; past this size an index keeps a long
// object linear to read.
constexpr size_t kIndexedObjectSize = 32;

std::string LibraryMessage(const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string_view text = e.what();
    if (!text.empty() && text.front() == '[') {
        size_t end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Builds the value from the parser's events, checking depth before a container is made and
// keys as they arrive; the library's own builder can do neither.
class Builder {
public:
    explicit Builder(JsonParseResult& result) : result_(result) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(size_t /*size*/) { return Open(Json::object()); }
    bool start_array(size_t /*size*/) { return Open(Json::array()); }
    bool key(Json::string_t& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(size_t /*position*/, const std::string& /*token*/, const Json::exception& e) {
        result_.failure = {"", "malformed JSON: " + LibraryMessage(e)};
        return false;
    }

private:
    struct Frame {
        Json* value = nullptr;
        // This container's position in its parent (element index or member position). A parent
        // does not change while a child is open, so the pointer part is made only when a message
        // needs it.
        size_t position = 0;
        // Member positions by key, once an object has grown long.
        std::unordered_map<std::string, size_t> index;
    };

    std::string PathOfTop() const {
        std::string path;
        for (size_t i = 1; i < stack_.size(); ++i) {
            const Json& parent = *stack_[i - 1].value;
            const size_t position = stack_[i].position;
            if (parent.is_array()) {
                AppendJsonPointer(path, position);
            } else {
                const auto& object = parent.get_ref<const Json::object_t&>();
                AppendJsonPointer(path, object.begin()[static_cast<std::ptrdiff_t>(position)].first);
            }
        }
        return path;
    }

    // The pointer part of the value about to be placed in the top container.
    std::string NextPart() const {
        std::string part;
        if (stack_.empty()) return part;
        const Json& top = *stack_.back().value;
        if (top.is_array()) {
            AppendJsonPointer(part, top.size());
        } else {
            AppendJsonPointer(part, key_);
        }
        return part;
    }

    // Puts the value into the top container; `position` is where it went there.
    Json* Place(Json&& value, size_t& position) {
        position = 0;
        if (stack_.empty()) {
            result_.value = std::move(value);
            return &result_.value;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            position = array.size();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        if (top.index.empty() && object.size() >= kIndexedObjectSize) {
            for (size_t i = 0; i < object.size(); ++i)
                top.index.emplace(object.begin()[static_cast<std::ptrdiff_t>(i)].first, i);
        }
        std::optional<size_t> existing;
        if (!top.index.empty()) {
            auto [it, added] = top.index.emplace(key_, object.size());
            if (!added) existing = it->second;
        } else if (auto it = object.find(key_); it != object.end()) {
            existing = static_cast<size_t>(it - object.begin());
        }
        if (existing) {
            NoteDuplicate();
            position = *existing;
            Json& member = object.begin()[static_cast<std::ptrdiff_t>(position)].second;
            member = std::move(value);
            return &member;
        }
        position = object.size();
        object.emplace_back(std::move(key_), std::move(value));
        return &object.back().second;
    }

    void NoteDuplicate() {
        auto& listed = result_.duplicateKeys;
        if (listed.size() > kMaxListedDuplicates) return;
        if (listed.size() == kMaxListedDuplicates) {
            listed.push_back({"", fmt::format("more than {} keys are named twice", kMaxListedDuplicates)});
            return;
        }
        listed.push_back(
            {PathOfTop() + NextPart(),
             fmt::format("the key \"{}\" is named twice in this object (the last value is used)", key_)});
    }

    bool Put(Json&& value) {
        size_t position = 0;
        Place(std::move(value), position);
        return true;
    }

    bool Open(Json&& container) {
        if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            result_.failure = {PathOfTop() + NextPart(),
                               fmt::format("arrays and objects nested deeper than {} levels", kMaxJsonDepth)};
            return false;
        }
        size_t position = 0;
        Json* placed = Place(std::move(container), position);
        stack_.push_back({placed, position, {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    JsonParseResult& result_;
    std::vector<Frame> stack_;
    std::string key_;
};

}  // namespace

JsonParseResult ParseJson(std::string_view text) {
    JsonParseResult result;
    Builder builder(result);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        result.failure = {"", "malformed JSON: " + LibraryMessage(e)};
    }
    result.ok = ok;
    if (!ok) result.value = nullptr;
    return result;
}

std::optional<Json> ParseContentJson(std::string_view text, std::string_view file, ContentErrors& errors) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok) {
        ReportContentError(errors, std::string(file), std::move(parsed.failure.jsonPath),
                           std::move(parsed.failure.message));
        return std::nullopt;
    }
    for (JsonProblem& problem : parsed.duplicateKeys)
        ReportContentError(errors, std::string(file), std::move(problem.jsonPath),
                           std::move(problem.message));
    return std::move(parsed.value);
}

}  // namespace engine
