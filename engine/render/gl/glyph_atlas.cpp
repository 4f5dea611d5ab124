/*
 * Rasterises font glyphs on request and packs them into one single-channel texture. LoadFace turns
 * a path into a face index, which the other calls take. Find looks up the character through Char,
 * reserves a spot with Pack, uploads the bitmap and caches its texture coordinates. When Pack has
 * no room, CreateTexture replaces the texture, empties the glyph cache and raises the generation.
 * Character metrics are kept in font units, independent of the texture, so they outlive such a
 * reset.
 */
#include "engine/render/gl/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

namespace {

// Empty texels around each glyph keep bilinear sampling from bleeding into neighbours.
constexpr int kPadding = 1;

uint64_t CharKey(int face, uint32_t codepoint) {
    return (static_cast<uint64_t>(face) << 32) | codepoint;
}

// Face goes above bit 48, size into bits 32 to 47 and the code point into the low 32. Face 1, size
// 16, 'A' (0x41) gives 0x0001001000000041. Find clamps the size to 256 first, so it cannot spill
// into the face bits.
uint64_t GlyphKey(int face, int pixelSize, uint32_t codepoint) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

// stbtt_fontinfo keeps a pointer into the font bytes, so data must live unchanged for as long as
// info is used.
struct GlyphAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    FaceMetrics metrics;
};

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize) : maxSize_(std::max(initialSize, maxSize)) {
    CreateTexture(std::max(initialSize, 64));
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Needs a current GL context, as it deletes the old texture and creates the new one at once.
// References returned by Find dangle after this call.
void GlyphAtlas::CreateTexture(int size) {
    if (texture_) glDeleteTextures(1, &texture_);
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Zeroed so that the padding around glyphs really is empty.
    std::vector<uint8_t> zeros(static_cast<size_t>(size) * size, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // chars_ is left alone, since glyph indices and advances do not depend on the texture.
    glyphs_.clear();
    ++generation_;
}

int GlyphAtlas::LoadFace(const std::string& path) {
    auto known = faceByPath_.find(path);
    if (known != faceByPath_.end()) return known->second;
    int index = -1;
    auto face = std::make_unique<Face>();
    std::ifstream file(path, std::ios::binary);
    // An unopened file leaves data empty, so it takes the same error path as an empty one.
    if (file) face->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (face->data.empty()) {
        Log::Error("GL: cannot read the font file {}", path);
    } else if (!stbtt_InitFont(&face->info, face->data.data(),
                               stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        Log::Error("GL: {} is not a TrueType font", path);
    } else {
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
        face->metrics.ascent = static_cast<float>(ascent);
        face->metrics.descent = static_cast<float>(descent);
        face->metrics.lineGap = static_cast<float>(lineGap);
        // The scale for a one-pixel em is 1 / unitsPerEm, so its reciprocal recovers the units,
        // for example 2048.
        face->metrics.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
        index = static_cast<int>(faces_.size());
        faces_.push_back(std::move(face));
    }
    // Failures are stored too, as -1, so a bad file is neither read nor logged again.
    faceByPath_.emplace(path, index);
    return index;
}

const GlyphAtlas::FaceMetrics& GlyphAtlas::Metrics(int face) const {
    return faces_.at(static_cast<size_t>(face))->metrics;
}

// The face must be a valid index, not -1. A character the font lacks gets glyph index 0, the
// font's missing-glyph shape.
const GlyphAtlas::CharInfo& GlyphAtlas::Char(int face, uint32_t codepoint) {
    auto [it, added] = chars_.try_emplace(CharKey(face, codepoint));
    if (added) {
        const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
        it->second.glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, it->second.glyphIndex, &advance, &bearing);
        it->second.advance = static_cast<float>(advance);
    }
    return it->second;
}

float GlyphAtlas::Advance(int face, uint32_t codepoint) {
    return Char(face, codepoint).advance;
}

float GlyphAtlas::Kerning(int face, uint32_t left, uint32_t right) {
    const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
    return static_cast<float>(
        stbtt_GetGlyphKernAdvance(&info, Char(face, left).glyphIndex, Char(face, right).glyphIndex));
}

// Fills shelves left to right and starts a new one below the tallest glyph of the current shelf. A
// 10 x 12 bitmap takes 11 x 13 texels; in a 1024 texture with shelfX_ at 1020 it moves to a new
// shelf. x and y are written only on success.
bool GlyphAtlas::Pack(int width, int height, int& x, int& y) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    if (w > size_ || h > size_) return false;
    if (shelfX_ + w > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The glyph is built in a local and cached last, because CreateTexture may clear glyphs_ on the
// way.
const GlyphAtlas::Glyph& GlyphAtlas::Find(int face, int pixelSize, uint32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = GlyphKey(face, pixelSize, codepoint);
    auto known = glyphs_.find(key);
    if (known != glyphs_.end()) return known->second;

    const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
    const int glyphIndex = Char(face, codepoint).glyphIndex;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box has y pointing down from the baseline: y0 = -12 and y1 = 3 give a height of 15 and a
    // top of 12.
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    Glyph glyph;
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.left = static_cast<float>(x0);
    glyph.top = static_cast<float>(-y0);
    if (glyph.width > 0 && glyph.height > 0) {
        int x = 0, y = 0;
        if (!Pack(glyph.width, glyph.height, x, y)) {
            // Full: a bigger texture, or a fresh one at the limit. Both drop every glyph.
            CreateTexture(std::min(size_ * 2, maxSize_));
            if (!Pack(glyph.width, glyph.height, x, y)) {
                // Too big even for the new texture: cached with zero size, so it draws nothing and
                // repeated requests do not reset the atlas each time.
                glyph.width = glyph.height = 0;
                return glyphs_.emplace(key, glyph).first->second;
            }
        }
        bitmap_.resize(static_cast<size_t>(glyph.width) * glyph.height);
        stbtt_MakeGlyphBitmap(&info, bitmap_.data(), glyph.width, glyph.height, glyph.width, scale, scale,
                              glyphIndex);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows are tightly packed; with the default alignment of 4, GL would read a 5-pixel row as
        // 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // stb's rows run top-down, so the glyph's top row lands on texture row y.
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                        bitmap_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // size_ is read only now, as CreateTexture may have changed it above.
        const float inverse = 1.0f / static_cast<float>(size_);
        glyph.u0 = static_cast<float>(x) * inverse;
        glyph.v0 = static_cast<float>(y) * inverse;
        glyph.u1 = static_cast<float>(x + glyph.width) * inverse;
        glyph.v1 = static_cast<float>(y + glyph.height) * inverse;
    }
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
