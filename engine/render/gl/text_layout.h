#pragma once
// TextLayout: turns a text's styled runs into glyph quads inside its rectangle — line breaks at
// spaces (or inside a word too long for a line), alignment, line spacing, best fit, bold and
// italic runs. Positions are canvas units from the rectangle's bottom-left corner, y up.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/color32.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {

class GlyphAtlas;

struct TextLayoutRequest {
    const std::vector<TextRun>* runs = nullptr;
    /// The rectangle, canvas units.
    Vec2 size{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// The size the runs were styled with; best fit scales every run by (fitted / fontSize).
    int fontSize = 14;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    /// Screen pixels per canvas unit, so glyphs are rasterised at the size they are seen.
    float pixelsPerUnit = 1.0f;
    /// Faces from GlyphAtlas::LoadFace (bold falls back to regular when it is -1).
    int regularFace = -1;
    int boldFace = -1;
    /// Canvas-group alpha, multiplied into every run's colour.
    float alpha = 1.0f;
};

struct TextQuad {
    /// Corners: bottom-left, top-left, top-right, bottom-right (italic runs lean).
    std::array<Vec2, 4> corners;
    /// Texture coordinates of the top-left and bottom-right in the glyph atlas.
    Vec2 uvTopLeft{0, 0};
    Vec2 uvBottomRight{0, 0};
    Color32 color;
};

class TextLayout {
public:
    /// Replaces `out` with the quads of the request; the atlas rasterises missing glyphs.
    void Build(const TextLayoutRequest& request, GlyphAtlas& atlas, std::vector<TextQuad>& out);
    /// The font size used by the last Build (the fitted size with best fit).
    float LastFontSize() const { return lastSize_; }

private:
    struct Item {
        uint32_t codepoint = 0;
        int run = 0;
        int face = 0;
        float size = 0;     // canvas units
        float advance = 0;  // canvas units, kerning with the next item included
    };
    struct Line {
        int begin = 0;
        int end = 0;
        float width = 0;
        float ascent = 0;
        float height = 0;
    };

    void CollectItems(const TextLayoutRequest& request);
    /// Sizes and breaks the items with every run scaled by `factor`; true when the block fits
    /// the rectangle.
    bool Measure(const TextLayoutRequest& request, GlyphAtlas& atlas, float factor);
    void CloseLine(const TextLayoutRequest& request, GlyphAtlas& atlas, int begin, int end, float factor);
    void Emit(const TextLayoutRequest& request, GlyphAtlas& atlas, std::vector<TextQuad>& out);

    std::vector<Item> items_;
    std::vector<Line> lines_;
    float lastSize_ = 0;
};

}  // namespace engine
