/*
 * Stores pixels bottom row first and converts to and from PNG, whose rows start at the top. The
 * pixel vector holds width times height entries, and the accessors compute their index as y *
 * width + x from that. Single writes, bulk writes, fills and block copies pass colours through
 * Stored, which keeps RGB24 images opaque. Changes to pixels, size or sampling end in MarkChanged,
 * so that a holder of a GPU copy can compare versions.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/log/log.h"

// The image codecs are private to this file (static linkage), so no other library that carries
// its own copy can clash with them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// LoadPng copies whole rows of four-byte pixels straight into Color32 storage, which works only
// while the struct has no padding.
static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");

namespace {

int ClampSize(int size) {
    return std::clamp(size, 0, Texture2D::kMaxSize);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) {
    Resize(width, height, format);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture2D>(width, height, format);
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::span<const uint8_t> bytes) {
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadPng(bytes)) return nullptr;
    return texture;
}

// Old pixels are not kept, even when the size stays the same: assign overwrites the whole vector.
// Sizes are clamped first, so the product below cannot be negative.
void Texture2D::Resize(int width, int height, TextureFormat format) {
    width_ = ClampSize(width);
    height_ = ClampSize(height);
    format_ = format;
    Color32 clear{0, 0, 0, static_cast<uint8_t>(format == TextureFormat::RGB24 ? 255 : 0)};
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), clear);
    MarkChanged();
}

Color32 Texture2D::Stored(Color32 color) const {
    if (format_ == TextureFormat::RGB24) color.a = 255;
    return color;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // An empty image must leave here, because clamping to an upper limit of -1 is undefined and
    // there is no pixel to return.
    if (pixels_.empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = Stored(color);
    MarkChanged();
}

// The count must match exactly and is checked before the first write, so a refused call leaves
// both the pixels and the version alone.
bool Texture2D::SetPixels(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels_[i] = Stored(pixels[i]);
    MarkChanged();
    return true;
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels_[i] = Stored(Color32::FromColor(pixels[i]));
    MarkChanged();
    return true;
}

void Texture2D::Fill(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), Stored(Color32::FromColor(color)));
    MarkChanged();
}

void Texture2D::CopyPixels(const Texture2D& source, int sourceX, int sourceY, int width, int height,
                           int destX, int destY) {
    // Clip the block against the source, then against this image, moving both corners together.
    auto clip = [](int& start, int& otherStart, int& length, int limit) {
        // A start of -3 with length 10 and other start 5 becomes start 0, length 7 and other start
        // 8: the three skipped pixels are skipped on both sides.
        if (start < 0) {
            length += start;
            otherStart -= start;
            start = 0;
        }
        length = std::min(length, limit - start);
    };
    clip(sourceX, destX, width, source.width_);
    clip(sourceY, destY, height, source.height_);
    // The second pass can only raise the source corner while shortening the block by the same
    // amount, so the block stays inside the source limits set by the first pass.
    clip(destX, sourceX, width, width_);
    clip(destY, sourceY, height, height_);
    // A block wholly outside either image ends with a zero or negative size; the version then
    // stays as it was.
    if (width <= 0 || height <= 0) return;
    for (int row = 0; row < height; ++row) {
        const Color32* from = &source.pixels_[static_cast<size_t>(sourceY + row) * source.width_ + sourceX];
        Color32* to = &pixels_[static_cast<size_t>(destY + row) * width_ + destX];
        // Converts by this image's format, so alpha from an RGBA32 source turns opaque in an RGB24
        // target.
        for (int i = 0; i < width; ++i)
            to[i] = Stored(from[i]);
    }
    MarkChanged();
}

std::vector<uint8_t> Texture2D::EncodeToPng() const {
    std::vector<uint8_t> png;
    if (pixels_.empty()) return png;
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    // PNG rows run from the top; ours from the bottom.
    std::vector<uint8_t> rows(pixels_.size() * channels);
    size_t out = 0;
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Color32& p = pixels_[static_cast<size_t>(y) * width_ + x];
            rows[out++] = p.r;
            rows[out++] = p.g;
            rows[out++] = p.b;
            if (channels == 4) rows[out++] = p.a;
        }
    }
    // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
    // output vector as its context. It appends, so output may arrive in several pieces.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<const uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(
            static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, channels, rows.data(), width_ * channels)) {
        Log::Error("Texture2D: PNG encoding of a {0}x{1} image failed", width_, height_);
        // Drops anything already appended, so that failure gives an empty result rather than a
        // partial file.
        png.clear();
    }
    return png;
}

namespace {

// stb leaves its reason unset on some failures.
const char* DecodeFailure() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "the data is damaged";
}

}  // namespace

bool Texture2D::LoadPng(std::span<const uint8_t> bytes, std::string* problem) {
    // Reports to the caller or to the log, not both, and returns false so that each check can
    // leave in one statement.
    auto fail = [problem](std::string reason) {
        if (problem) {
            *problem = std::move(reason);
        } else {
            Log::Error("Texture2D: {0}", reason);
        }
        return false;
    };
    // The decoder takes its length as an int, so a larger buffer has to be refused before the
    // cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        return fail(fmt::format("no PNG data ({0} bytes)", bytes.size()));
    }
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(bytes.size());
    // Reads only the header, so both size limits apply before memory for the pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        return fail(fmt::format("cannot decode PNG: {0}", DecodeFailure()));
    }
    if (width > kMaxSize || height > kMaxSize) {
        return fail(fmt::format("PNG of {0}x{1} is larger than {2} pixels a side", width, height, kMaxSize));
    }
    // A narrow image may use the full side length: 16384 x 1024 is exactly the limit and passes,
    // 16384 x 1025 is refused.
    if (int64_t{width} * height > kMaxPngPixels) {
        return fail(fmt::format("PNG of {0}x{1} has more than {2} pixels", width, height, kMaxPngPixels));
    }
    // Asks for four channels whatever the file has, with alpha filled as 255 where it is missing;
    // `channels` still reports the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (!data) return fail(fmt::format("cannot decode PNG: {0}", DecodeFailure()));
    // Two channels are grey with alpha, four are RGBA. Members are first written below, after the
    // last failure exit, which keeps the old image intact on bad data.
    bool hasAlpha = channels == 2 || channels == 4;
    width_ = width;
    height_ = height;
    format_ = hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    pixels_.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Flips the rows: in an image 3 high, our row 0 comes from decoded row 2.
        const stbi_uc* row = data + static_cast<size_t>(height - 1 - y) * width * 4;
        std::memcpy(&pixels_[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 4);
    }
    stbi_image_free(data);
    MarkChanged();
    return true;
}

// Sampling settings share the pixel version, so changing one also makes copies that follow the
// version refresh.
void Texture2D::SetWrapMode(TextureWrap wrap) {
    wrap_ = wrap;
    MarkChanged();
}

void Texture2D::SetFilterMode(TextureFilter filter) {
    filter_ = filter;
    MarkChanged();
}

}  // namespace engine
