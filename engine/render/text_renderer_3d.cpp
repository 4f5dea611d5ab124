/*
 * Supplies the placement, estimated bounds and stored fields of a text in the world. TextToWorld
 * and GetBounds pass the same transform and billboard setting to the flat-drawing helpers, so the
 * box turns with the text.
 */
#include "engine/render/text_renderer_3d.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/render/billboard.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// Rough glyph advance and line height in ems, for bounds without the font at hand.
constexpr float kAverageAdvance = 0.6f;
constexpr float kLineHeight = 1.2f;

}  // namespace

TextRenderer3D::TextRenderer3D() {
    sharedMaterials.emplace_back(SpriteRenderer::DefaultMaterial());
}

Mat4 TextRenderer3D::TextToWorld(const Camera& camera) const {
    return FlatDrawingToWorld(GetTransform(), camera, billboard);
}

Bounds TextRenderer3D::GetBounds() const {
    size_t longest = 0;
    size_t line = 0;
    size_t lines = 1;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            line = 0;
            continue;
        }
        // Count code points, not the UTF-8 continuation bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++line);
    }
    // "Hi\nthere" at fontSize 0.5 and lineSpacing 1 has 5 characters in its longest line and 2
    // lines, giving 1.5 x 1.2 units.
    const Vec2 size(static_cast<float>(longest) * kAverageAdvance * fontSize,
                    static_cast<float>(lines) * kLineHeight * fontSize * lineSpacing);
    // Relies on the enum counting row by row, three to a row: MiddleRight is 5, so column is 1 and
    // row is 0.5.
    const int anchor = static_cast<int>(alignment);
    const float column = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(anchor / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
    // Puts the anchor at the origin with y up: UpperLeft gives (0, -height), so the box hangs
    // below it; MiddleCenter gives minus half the size.
    const Vec2 min(-column * size.x, (row - 1.0f) * size.y);
    return FlatDrawingBounds(GetTransform(), min, min + size, billboard);
}

void TextRenderer3D::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("text", text);
    f("richText", richText);
    f("font", font);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment);
    f("lineSpacing", lineSpacing);
    f("billboard", billboard);
}

}  // namespace engine
