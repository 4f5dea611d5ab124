#pragma once
// Text: a UI label. `text` is kept exactly as written, rich-text tags included; Runs() gives the
// styled pieces the renderer draws.

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    Text();

    std::string text;
    /// DejaVu Sans (Font::Default()) when null.
    AssetRef<Font> font;
    /// Canvas units.
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Whether tags are read as markup; off shows them as written.
    bool richText = true;
    /// Shrink or grow the font within bestFitMinSize … bestFitMaxSize to fill the rectangle.
    bool bestFit = false;
    int32_t bestFitMinSize = 10;
    int32_t bestFitMaxSize = 40;
    /// Break lines at the rectangle's width (otherwise lines run past it).
    bool wrap = true;
    /// Line height as a multiple of the font's.
    float lineSpacing = 1.0f;

    void SetText(std::string value) { text = std::move(value); }
    /// The font drawn with.
    const Font& GetFont() const;
    /// The styled runs of the text (one run when richText is off).
    std::vector<TextRun> Runs() const;
    /// The text as shown, without its tags.
    std::string PlainText() const;

    void Reflect(Fields& fields) override;
};

}  // namespace engine
