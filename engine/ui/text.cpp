/*
 * Combines a label's own settings into a base style and hands the markup to the rich-text parser,
 * or passes the text through untouched when markup is off.
 */
#include "engine/ui/text.h"

#include "engine/core/fields.h"

namespace engine {

Text::Text() {
    // Replaces the white default of graphics with dark grey.
    color = Color{0.196f, 0.196f, 0.196f, 1.0f};
}

const Font& Text::GetFont() const {
    return font ? *font : *Font::Default();
}

std::vector<TextRun> Text::Runs() const {
    TextStyle base;
    // The control's tint is already included; a colour tag replaces this value entirely.
    base.color = DrawColor();
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    base.size = fontSize;
    if (!richText) {
        // Matches the parser, which gives no runs for empty text.
        if (text.empty()) return {};
        return {TextRun{text, base}};
    }
    return ParseRichText(text, base);
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
    f("richText", richText);
    f("bestFit", bestFit);
    f("bestFitMinSize", bestFitMinSize);
    f("bestFitMaxSize", bestFitMaxSize);
    f("wrap", wrap);
    f("lineSpacing", lineSpacing);
}

}  // namespace engine
