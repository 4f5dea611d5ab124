#pragma once
// Rich text: texts keep their markup exactly as written; the renderer draws the runs that the
// markup describes. Tags: <b>…</b>, <i>…</i>, <color=#RRGGBB>, <color=#RRGGBBAA> or a colour
// name (<color=red>) …</color>, <size=N>…</size>. A tag that is not one of these, or a closing
// tag that does not close the innermost open tag of its kind, is plain text. A tag left open
// lasts to the end.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextStyle {
    Color color = Color::Black;
    bool bold = false;
    bool italic = false;
    /// Font size in canvas units.
    int size = 14;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

/// The runs of `text` in order, each with the style its tags give on top of `base`; adjacent
/// runs of one style are merged, empty ones dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
/// `text` without its tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
