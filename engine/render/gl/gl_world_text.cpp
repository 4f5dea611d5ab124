/*
 * Turns 3D texts into glyph meshes in two stages: a cached layout at a fixed em size, then a
 * scaling to the text's own font size. The pixel density under a camera goes into Bake, which
 * rounds it and asks Layout for quads; Layout reuses an entry or rebuilds it through the shared
 * runs and atlas. EndFrame supplies the frame number that stamps entries and drops the old ones.
 */
#include "engine/render/gl/gl_world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Layouts not baked for this many frames are dropped.
constexpr int64_t kForgetAfter = 120;

// A dynamic_cast of null gives null, so an unset font and an object of another type both end at
// the default font, which must exist.
const Font& FontOf(const TextRenderer3D& text) {
    if (const auto* font = dynamic_cast<const Font*>(text.font.Get())) return *font;
    return *Font::Default();
}

}  // namespace

// Divides the target's height in pixels by the world height visible at the text. An orthographic
// size of 5 shows 10 units, so 1080 pixels give 108 per unit at scale 1.
float GlWorldText::PixelsPerUnit(const TextRenderer3D& text, const Camera& camera) {
    const Transform& transform = text.GetTransform();
    const float height = static_cast<float>(camera.PixelHeight());
    float viewHeight = 2.0f * camera.orthographicSize;
    if (!camera.orthographic) {
        const Transform& eye = camera.GetTransform();
        // Depth is measured along the view axis, not as straight distance. The near plane is its
        // lower limit, so a text behind the eye cannot give a zero or negative height.
        const float depth = std::max(glm::dot(transform.Position() - eye.Position(), eye.Forward()),
                                     std::max(camera.nearClip, 1e-3f));
        // The clamp keeps the tangent positive and finite. At 90 degrees and depth 10 the view is
        // 20 units high.
        viewHeight =
            2.0f * depth * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    }
    // A mirrored object has a negative scale, but its pixel density is still positive.
    const float scale = std::abs(transform.LossyScale().y);
    return viewHeight > 0 ? height / viewHeight * scale : 1.0f;
}

const GlWorldText::Entry& GlWorldText::Layout(const TextRenderer3D& text, float pixelsPerEm) {
    // A new entry has generation 0 while the atlas starts at 1, so its first comparison fails and
    // it gets built.
    Entry& entry = entries_[&text];
    entry.lastUsed = frame_;
    const Font& font = FontOf(text);
    const int alignment = static_cast<int>(text.alignment);
    // Every input of the layout has to be compared here, or a change to it would go unseen. The
    // font size is left out because it acts only through pixelsPerEm and the final scaling in
    // Bake.
    if (entry.generation == atlas_.Generation() && entry.text == text.text &&
        entry.richText == text.richText && entry.font == &font && entry.color == text.color &&
        entry.alignment == alignment && entry.lineSpacing == text.lineSpacing &&
        entry.pixelsPerEm == pixelsPerEm)
        return entry;
    entry.text = text.text;
    entry.richText = text.richText;
    entry.font = &font;
    entry.color = text.color;
    entry.alignment = alignment;
    entry.lineSpacing = text.lineSpacing;
    entry.pixelsPerEm = pixelsPerEm;

    TextStyle base;
    base.color = text.color;
    base.size = TextRenderer3D::kEm;
    runs_.clear();
    if (text.richText) {
        runs_ = ParseRichText(text.text, base);
    } else if (!text.text.empty()) {
        runs_.push_back(TextRun{text.text, base});
    }
    // A block of no size: the alignment point is the rectangle, so lines run out from it.
    TextLayoutRequest request;
    request.runs = &runs_;
    request.size = Vec2(0.0f);
    request.alignment = static_cast<TextAnchor>(alignment);
    request.wrap = false;
    request.lineSpacing = text.lineSpacing;
    request.fontSize = TextRenderer3D::kEm;
    request.pixelsPerUnit = pixelsPerEm / static_cast<float>(TextRenderer3D::kEm);
    request.regularFace = atlas_.LoadFace(font.regularFile);
    request.boldFace = font.boldFile.empty() ? -1 : atlas_.LoadFace(font.boldFile);
    layout_.Build(request, atlas_, entry.quads);
    // Read after Build, because rasterising missing glyphs can itself change the generation.
    entry.generation = atlas_.Generation();
    return entry;
}

bool GlWorldText::Bake(const TextRenderer3D& text, float pixelsPerUnit, Mesh& out) {
    out.ClearGeometry();
    if (text.text.empty() || text.fontSize <= 0) return false;
    // Steps of 1/8 octave keep a moving text from being laid out at every size it passes.
    const float pixelsPerEm =
        std::exp2(std::round(std::log2(std::max(pixelsPerUnit * text.fontSize, 1e-3f)) * 8.0f) / 8.0f);
    // A size of 100 pixels is rounded to about 98.7, and sizes from roughly 94.5 to 103 share that
    // layout. The lower limit of 1e-3 keeps the logarithm finite.
    const Entry& entry = Layout(text, pixelsPerEm);
    if (entry.quads.empty()) return false;
    const float unit = text.fontSize / static_cast<float>(TextRenderer3D::kEm);
    for (const TextQuad& quad : entry.quads) {
        const auto base = static_cast<uint32_t>(out.vertices.size());
        for (const Vec2& corner : quad.corners)
            out.vertices.emplace_back(corner * unit, 0.0f);
        // Same order as the corners: bottom-left, top-left, top-right, bottom-right. The second
        // quad starts at base 4 and is indexed 4, 5, 6 and 4, 6, 7.
        out.uvs.insert(out.uvs.end(), {{quad.uvTopLeft.x, quad.uvBottomRight.y},
                                       quad.uvTopLeft,
                                       {quad.uvBottomRight.x, quad.uvTopLeft.y},
                                       quad.uvBottomRight});
        out.colors.insert(out.colors.end(), 4, quad.color.ToColor());
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.RecalculateNormals();
    out.RecalculateBounds();
    return true;
}

void GlWorldText::EndFrame(int64_t frame) {
    frame_ = frame;
    // An entry last used in frame 100 survives frame 220 and goes in 221. The text pointers are
    // only keys and are not followed here, so a destroyed text's entry ages out too.
    std::erase_if(entries_, [&](const auto& item) { return frame - item.second.lastUsed > kForgetAfter; });
}

}  // namespace engine
