#pragma once
// GlyphAtlas: glyphs of TrueType faces rasterised on demand (stb_truetype) into one coverage
// texture, each face, pixel size and character once. Glyphs are packed in shelves; when the
// texture is full it doubles (up to a limit) or, at the limit, starts over. Either way the
// generation changes, and whoever keeps texture coordinates of glyphs must fetch them again.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    /// Largest pixel size rasterised; bigger text scales these glyphs up.
    static constexpr int kMaxPixelSize = 256;

    struct Glyph {
        /// Bitmap size in pixels (0 for blank glyphs such as the space).
        int width = 0;
        int height = 0;
        /// Bitmap corner from the pen position: pixels to the right and above the baseline.
        float left = 0;
        float top = 0;
        /// Texture coordinates of the bitmap's top-left (u0, v0) and bottom-right (u1, v1).
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    /// Vertical metrics in font units.
    struct FaceMetrics {
        float ascent = 0;
        float descent = 0;  // negative: below the baseline
        float lineGap = 0;
        float unitsPerEm = 2048;
    };

    explicit GlyphAtlas(int initialSize = 1024, int maxSize = 4096);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The face of a TrueType file, read on first use; -1 when the file cannot be read or parsed
    /// (logged once per file).
    int LoadFace(const std::string& path);
    const FaceMetrics& Metrics(int face) const;
    /// Horizontal advance in font units.
    float Advance(int face, uint32_t codepoint);
    /// Kerning between two characters in font units (usually negative or 0).
    float Kerning(int face, uint32_t left, uint32_t right);
    /// The glyph at a pixel size (clamped to 1 … kMaxPixelSize), rasterised on first use.
    const Glyph& Find(int face, int pixelSize, uint32_t codepoint);

    GLuint Texture() const { return texture_; }
    int Size() const { return size_; }
    /// Changes whenever earlier glyphs' texture coordinates become invalid.
    uint64_t Generation() const { return generation_; }

private:
    struct Face;
    struct CharInfo {
        int glyphIndex = 0;
        float advance = 0;
    };
    const CharInfo& Char(int face, uint32_t codepoint);
    /// Space for a w x h bitmap: false when the texture is full.
    bool Pack(int width, int height, int& x, int& y);
    void CreateTexture(int size);

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, int> faceByPath_;
    std::unordered_map<uint64_t, CharInfo> chars_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> bitmap_;
    GLuint texture_ = 0;
    int size_ = 0;
    int maxSize_ = 0;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace engine
