/*
 * Turns styled text into positioned glyph quads. Build drives the work: CollectItems flattens the
 * runs into one item per character, Measure sizes the items and breaks them into lines, and Emit
 * walks those lines to write quads. Best fit calls Measure repeatedly to search for a size. The
 * steps share items_ and lines_, and Emit uses whatever the last Measure left there, so the chosen
 * size must be measured last.
 */
#include "engine/render/gl/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/glyph_atlas.h"

namespace engine {

namespace {

// How far an italic run leans: horizontal shift per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;
// Lines and blocks may overshoot the rectangle by this much (canvas units) and still fit.
constexpr float kFitTolerance = 0.5f;

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

/// Next code point of UTF-8 text; malformed bytes come out as U+FFFD, one byte each.
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The leading one bits of the first byte give the sequence length; a stray continuation byte
    // gets 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte, 4 of them for length 3. E2 82 AC starts as
    // 0x2, becomes 0x82 and ends as 0x20AC.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh and a valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += length;
    return code;
}

}  // namespace

void TextLayout::CollectItems(const TextLayoutRequest& request) {
    items_.clear();
    const std::vector<TextRun>& runs = *request.runs;
    const int bold = request.boldFace >= 0 ? request.boldFace : request.regularFace;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const int face = run.style.bold ? bold : request.regularFace;
        // DecodeUtf8 moves i forward by at least one byte, even on malformed text, so the loop
        // needs no step of its own.
        for (size_t i = 0; i < run.text.size();) {
            uint32_t code = DecodeUtf8(run.text, i);
            // Dropping '\r' makes a CR LF pair count as a single line break.
            if (code == '\r') continue;
            if (code == '\t') code = ' ';
            items_.push_back(Item{.codepoint = code, .run = static_cast<int>(r), .face = face});
        }
    }
}

// Appends the line of items [begin, end). Its width leaves out trailing spaces, so they do not
// shift centred or right-aligned text, but they still count towards its height. The largest item
// sets the face and size for the vertical metrics; on a tie the first one wins.
void TextLayout::CloseLine(const TextLayoutRequest& request, GlyphAtlas& atlas, int begin, int end,
                           float factor) {
    Line line{.begin = begin, .end = end};
    int visibleEnd = end;
    while (visibleEnd > begin && IsSpace(items_[visibleEnd - 1].codepoint))
        --visibleEnd;
    for (int i = begin; i < visibleEnd; ++i)
        line.width += items_[i].advance;
    float size = 0;
    int face = request.regularFace;
    for (int i = begin; i < end; ++i) {
        if (items_[i].size > size) {
            size = items_[i].size;
            face = items_[i].face;
        }
    }
    // An empty line is as high as the text's own size.
    if (size <= 0) size = static_cast<float>(request.fontSize) * factor;
    const GlyphAtlas::FaceMetrics& metrics = atlas.Metrics(face);
    const float scale = size / metrics.unitsPerEm;
    line.ascent = metrics.ascent * scale;
    // Descent is negative, so subtracting it adds to the height. Ascent 800, descent -200 and gap
    // 100 in a 1000-unit face at size 20 give 1100 * 0.02 = 22 before line spacing.
    line.height = (metrics.ascent - metrics.descent + metrics.lineGap) * scale * request.lineSpacing;
    lines_.push_back(line);
}

bool TextLayout::Measure(const TextLayoutRequest& request, GlyphAtlas& atlas, float factor) {
    const std::vector<TextRun>& runs = *request.runs;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // Assigned afresh on each pass, like the advance below, so neither scaling nor kerning
        // piles up when best fit measures again.
        item.size = static_cast<float>(runs[static_cast<size_t>(item.run)].style.size) * factor;
        const float scale = item.size / atlas.Metrics(item.face).unitsPerEm;
        item.advance = item.codepoint == '\n' ? 0.0f : atlas.Advance(item.face, item.codepoint) * scale;
        if (i > 0) {
            // The pair's kerning moves this glyph, so it belongs to the advance before it.
            Item& previous = items_[i - 1];
            // Kerning is looked up within one face and scaled by one size, so pairs that differ in
            // either get none.
            if (previous.face == item.face && previous.size == item.size && previous.codepoint != '\n')
                previous.advance += atlas.Kerning(item.face, previous.codepoint, item.codepoint) * scale;
        }
    }

    lines_.clear();
    const float maxWidth = request.size.x + kFitTolerance;
    const int count = static_cast<int>(items_.size());
    int lineStart = 0;
    // Index of the last space on the current line, the preferred break point; -1 when there is
    // none.
    int lastSpace = -1;
    float width = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t code = items_[i].codepoint;
        if (code == '\n') {
            CloseLine(request, atlas, lineStart, i, factor);
            lineStart = i + 1;
            lastSpace = -1;
            width = 0;
            continue;
        }
        const float advance = items_[i].advance;
        // A space never starts a new line, and i > lineStart keeps at least one item on each
        // wrapped line, however narrow the rectangle. With 25-unit characters and a width of 100,
        // "aa bb" reaches 125 at the last b and breaks at the space.
        if (request.wrap && i > lineStart && !IsSpace(code) && width + advance > maxWidth) {
            if (lastSpace >= lineStart) {
                CloseLine(request, atlas, lineStart, lastSpace, factor);
                // The space at the break belongs to neither line.
                lineStart = lastSpace + 1;
            } else {
                // One word longer than the line: break inside it.
                CloseLine(request, atlas, lineStart, i, factor);
                lineStart = i;
            }
            lastSpace = -1;
            width = 0;
            // Items after the break were already passed, so their advances are added up again for
            // the new line; in the example above that is the first b, 25.
            for (int k = lineStart; k < i; ++k)
                width += items_[k].advance;
        }
        if (IsSpace(code)) lastSpace = i;
        width += advance;
    }
    // Closes the last line even when it is empty, so text ending in a newline gets one more line
    // of height.
    CloseLine(request, atlas, lineStart, count, factor);

    float height = 0;
    bool fits = true;
    for (const Line& line : lines_) {
        height += line.height;
        // Happens with wrapping off, or when a single character is wider than the rectangle.
        if (line.width > maxWidth) fits = false;
    }
    return fits && height <= request.size.y + kFitTolerance;
}

// Places the lines of the last Measure. Find may reset the atlas midway, which leaves earlier
// quads with stale coordinates; Build detects that through the generation.
void TextLayout::Emit(const TextLayoutRequest& request, GlyphAtlas& atlas, std::vector<TextQuad>& out) {
    const std::vector<TextRun>& runs = *request.runs;
    const float pixelsPerUnit = request.pixelsPerUnit > 0 ? request.pixelsPerUnit : 1.0f;
    const int anchor = static_cast<int>(request.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower

    float blockHeight = 0;
    for (const Line& line : lines_)
        blockHeight += line.height;
    // Top edge of the block with y up. For a rectangle 100 high and a block of 40 it is 100, 70 or
    // 40 for upper, middle and lower.
    float top = row == 0 ? request.size.y : row == 1 ? (request.size.y + blockHeight) * 0.5f : blockHeight;

    for (const Line& line : lines_) {
        const float baseline = top - line.ascent;
        float x = column == 0   ? 0.0f
                  : column == 1 ? (request.size.x - line.width) * 0.5f
                                : request.size.x - line.width;
        for (int i = line.begin; i < line.end; ++i) {
            const Item& item = items_[i];
            const float pixels = item.size * pixelsPerUnit;
            const int pixelSize =
                std::clamp(static_cast<int>(std::lround(pixels)), 1, GlyphAtlas::kMaxPixelSize);
            // Spaces skip the atlas and get a zero-width glyph, so they draw nothing but still
            // advance x.
            const GlyphAtlas::Glyph glyph = IsSpace(item.codepoint)
                                                ? GlyphAtlas::Glyph{}
                                                : atlas.Find(item.face, pixelSize, item.codepoint);
            if (glyph.width > 0) {
                // Bitmap pixels to canvas units, scaled up when the size is past the cap.
                const float unit = pixels / static_cast<float>(pixelSize) / pixelsPerUnit;
                const float left = x + glyph.left * unit;
                const float glyphTop = baseline + glyph.top * unit;
                const float right = left + static_cast<float>(glyph.width) * unit;
                const float bottom = glyphTop - static_cast<float>(glyph.height) * unit;
                const TextStyle& style = runs[static_cast<size_t>(item.run)].style;
                // The lean is measured from the baseline: a top 10 above it moves 2 to the right,
                // a bottom 3 below it moves 0.6 to the left.
                const float leanTop = style.italic ? (glyphTop - baseline) * kItalicSlant : 0.0f;
                const float leanBottom = style.italic ? (bottom - baseline) * kItalicSlant : 0.0f;
                Color color = style.color;
                color.a *= request.alpha;
                TextQuad quad;
                quad.corners = {Vec2{left + leanBottom, bottom}, Vec2{left + leanTop, glyphTop},
                                Vec2{right + leanTop, glyphTop}, Vec2{right + leanBottom, bottom}};
                quad.uvTopLeft = {glyph.u0, glyph.v0};
                quad.uvBottomRight = {glyph.u1, glyph.v1};
                quad.color = Color32::FromColor(color);
                out.push_back(quad);
            }
            x += item.advance;
        }
        top -= line.height;
    }
}

// Unusable requests and empty text leave out empty and the last size at 0.
void TextLayout::Build(const TextLayoutRequest& request, GlyphAtlas& atlas, std::vector<TextQuad>& out) {
    out.clear();
    lastSize_ = 0;
    if (!request.runs || request.regularFace < 0 || request.fontSize <= 0) return;
    CollectItems(request);
    if (items_.empty()) return;

    float size = static_cast<float>(request.fontSize);
    if (request.bestFit) {
        // The largest whole size that fits, or the smallest allowed when none does.
        int low = std::max(1, std::min(request.bestFitMinSize, request.bestFitMaxSize));
        int high = std::max(low, request.bestFitMaxSize);
        int best = low;
        // Binary search, which relies on smaller sizes fitting whenever a larger one does. For 10
        // to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (Measure(request, atlas, static_cast<float>(middle) / size)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The last size probed need not be the best one, so items_ and lines_ are rebuilt for the
    // chosen size before Emit reads them.
    Measure(request, atlas, size / static_cast<float>(request.fontSize));
    lastSize_ = size;

    // A glyph that does not fit the atlas any more starts it over and invalidates the glyphs
    // placed before it; one more pass places them all in the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.Generation();
        out.clear();
        Emit(request, atlas, out);
        if (atlas.Generation() == generation) break;
    }
}

}  // namespace engine
