#pragma once
// Texture2D: an RGBA8 image kept on the CPU. Row 0 is the bottom row (y up, as texture
// coordinates and screen reads count); PNG files are written and read upright.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/render/color32.h"

namespace engine {

/// What the pixels mean; storage is RGBA8 either way. RGB24 keeps alpha opaque and writes
/// three-channel PNGs.
enum class TextureFormat { RGBA32, RGB24 };
/// How texture coordinates outside 0 … 1 are drawn.
enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture2D : public Asset {
public:
    /// Largest width or height accepted; larger requests are cut down to it.
    static constexpr int kMaxSize = 16384;
    /// Most pixels a PNG file may decode to (4096 x 4096, 64 MB of RGBA): a small file can
    /// claim a huge image, so decoding is refused from the header alone.
    static constexpr int64_t kMaxPngPixels = int64_t{4096} * 4096;

    Texture2D() = default;
    /// All pixels transparent black (opaque black for RGB24). Negative sizes count as 0.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32);
    /// A texture decoded from PNG bytes, or null (with an error in the log) for bad data.
    static std::shared_ptr<Texture2D> FromPng(std::span<const uint8_t> bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    /// New size (and format); the pixels are cleared as in the constructor.
    void Resize(int width, int height, TextureFormat format);
    void Resize(int width, int height) { Resize(width, height, format_); }

    /// Pixel at (x, y), coordinates clamped to the image; transparent black for an empty image.
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    Color32 GetPixel32(int x, int y) const;
    /// Writes one pixel; coordinates outside the image are ignored.
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32::FromColor(color)); }
    void SetPixel32(int x, int y, Color32 color);
    /// All pixels, row by row from the bottom.
    const std::vector<Color32>& Pixels() const { return pixels_; }
    /// Replaces all pixels; false (and nothing changes) unless there are width x height of them.
    bool SetPixels(std::span<const Color32> pixels);
    bool SetPixels(std::span<const Color> pixels);
    void Fill(const Color& color);
    /// Copies a block of `source` (lower-left corner, size in pixels) to (destX, destY) here;
    /// the parts outside either image are skipped.
    void CopyPixels(const Texture2D& source, int sourceX, int sourceY, int width, int height, int destX,
                    int destY);

    /// PNG file bytes (empty for an empty image).
    std::vector<uint8_t> EncodeToPng() const;
    /// Replaces size and pixels from PNG bytes; false (texture unchanged) for bad data, with the
    /// reason in `problem` when given, else in the log.
    bool LoadPng(std::span<const uint8_t> bytes, std::string* problem = nullptr);

    TextureWrap WrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrap wrap);
    TextureFilter FilterMode() const { return filter_; }
    void SetFilterMode(TextureFilter filter);

    /// Bumps on every change of pixels, size or sampling, so GPU copies know to refresh.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    Color32 Stored(Color32 color) const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Bilinear;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
