#pragma once
// GlWorldText: bakes TextRenderer3D texts into meshes of glyph quads, laid out by the UI's
// TextLayout with glyphs from the UI's atlas. Layouts are kept per text and made again only when
// what they show, the pixel size they are seen at or the atlas changed.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/math/color.h"
#include "engine/render/gl/text_layout.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Camera;
class GlyphAtlas;
class TextRenderer3D;

class GlWorldText {
public:
    explicit GlWorldText(GlyphAtlas& atlas) : atlas_(atlas) {}

    /// Screen pixels per world unit at the text's position seen through `camera` (its object's
    /// scale included), so that glyphs are rasterised at the size they are seen.
    static float PixelsPerUnit(const TextRenderer3D& text, const Camera& camera);

    /// Replaces `out` with the text's glyph quads in its plane: world units before the object's
    /// pose, the alignment point at the origin, uvs in the atlas and the runs' colours. False
    /// when nothing shows (empty text, or a font that cannot be read).
    bool Bake(const TextRenderer3D& text, float pixelsPerUnit, Mesh& out);

    /// Once per frame: forgets the layouts of texts not baked for a while.
    void EndFrame(int64_t frame);

private:
    struct Entry {
        std::string text;
        bool richText = true;
        const void* font = nullptr;
        Color color;
        int alignment = 0;
        float lineSpacing = 1;
        float pixelsPerEm = 0;
        uint64_t generation = 0;
        int64_t lastUsed = 0;
        std::vector<TextQuad> quads;
    };
    const Entry& Layout(const TextRenderer3D& text, float pixelsPerEm);

    GlyphAtlas& atlas_;
    TextLayout layout_;
    std::vector<TextRun> runs_;
    std::unordered_map<const TextRenderer3D*, Entry> entries_;
    int64_t frame_ = 0;
};

}  // namespace engine
