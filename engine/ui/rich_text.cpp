/*
 * Splits marked-up text into styled runs in one pass from left to right. A stack of open tags
 * remembers the style to return to, and text gathers from plainStart until a valid tag ends the
 * stretch. Anything that fails as a tag simply stays in that stretch. Stripping runs the same
 * parser and joins the pieces, so both agree on what a tag is.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    // The whole style from before the tag, so closing restores nested values: after an inner
    // size=30 ends inside size=20, the size is 20 again.
    TextStyle before;
};

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<TagKind> ClosingKind(std::string_view body) {
    if (body == "/b") return TagKind::Bold;
    if (body == "/i") return TagKind::Italic;
    if (body == "/color") return TagKind::Color;
    if (body == "/size") return TagKind::Size;
    return std::nullopt;
}

// Applies an opening tag to `style`; false when the body is no known tag.
bool ApplyOpening(std::string_view body, TextStyle& style, TagKind& kind) {
    if (body == "b") {
        style.bold = true;
        kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        style.italic = true;
        kind = TagKind::Italic;
        return true;
    }
    if (body.starts_with("color=")) {
        std::optional<Color> color = Color::Parse(Unquote(body.substr(6)));
        if (!color) return false;
        style.color = *color;
        kind = TagKind::Color;
        return true;
    }
    if (body.starts_with("size=")) {
        std::string_view number = Unquote(body.substr(5));
        int size = 0;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
        // The number must fill the whole value: "12px" stops early and is refused, as are an empty
        // value, an overflow, zero and negatives.
        if (error != std::errc() || end != number.data() + number.size() || size <= 0) return false;
        style.size = size;
        kind = TagKind::Size;
        return true;
    }
    return false;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // A tag pair around nothing leaves no trace: "a<b></b>c" becomes the single run "ac".
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    TextStyle style = base;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        // Without another '>' no further tag can follow, so the rest is plain.
        if (close == std::string_view::npos) break;
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool isTag = false;
        TextStyle next = style;
        if (std::optional<TagKind> closing = ClosingKind(body)) {
            // Only the innermost open tag can close. In "<b><i>x</b>" the last tag is shown as
            // text and italic stays on.
            if (!open.empty() && open.back().kind == *closing) {
                next = open.back().before;
                open.pop_back();
                isTag = true;
            }
        } else {
            TagKind kind;
            if (ApplyOpening(body, next, kind)) {
                open.push_back({kind, style});
                isTag = true;
            }
        }
        if (!isTag) {
            // Steps past the '<' only, since a real tag may start inside the failed one: in
            // "<<b>x" the second '<' opens bold and the first is kept as text.
            ++i;
            continue;
        }
        Append(runs, text.substr(plainStart, i - plainStart), style);
        style = next;
        i = close + 1;
        plainStart = i;
    }
    Append(runs, text.substr(plainStart), style);
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text, TextStyle{}))
        plain += run.text;
    return plain;
}

}  // namespace engine
