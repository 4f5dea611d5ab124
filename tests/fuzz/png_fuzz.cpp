// The PNG decoder on bytes that are the input. A small image it decodes must encode and decode
// again to the same size, format and pixels.

#include <string>
#include <vector>

#include "engine/render/texture_2d.h"
#include "tests/fuzz/fuzz_harness.h"

namespace sniper::fuzz {

namespace {

// Larger images are only decoded: the round trip would slow every run down.
constexpr int kRoundTripPixels = 256 * 256;

std::string Bytes(const std::vector<uint8_t>& png) {
    return std::string(png.begin(), png.end());
}

// Builds a texture whose channels follow different slopes, so swapped axes or channels show up as
// other pixels. The casts wrap modulo 256: at x = 7, y = 0 red is 259, stored as 3, and alpha is
// 255 - 21 = 234.
std::string Encoded(int width, int height, engine::TextureFormat format) {
    engine::Texture2D texture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel32(x, y,
                               {static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 59),
                                static_cast<uint8_t>((x + y) * 11), static_cast<uint8_t>(255 - x * 3)});
        }
    }
    return Bytes(texture.EncodeToPng());
}

}  // namespace

std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    for (const std::filesystem::path& file : FilesUnder(ContentDir(), ".png")) {
        // The seed name must be a single file name, because the corpus is written into one flat
        // folder: a/b.png becomes a_b.png.
        std::string name = std::filesystem::relative(file, ContentDir()).string();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        seeds.push_back({name, ReadFileBytes(file)});
    }
    seeds.push_back({"encoded_1x1_rgba.png", Encoded(1, 1, engine::TextureFormat::RGBA32)});
    seeds.push_back({"encoded_3x2_rgb.png", Encoded(3, 2, engine::TextureFormat::RGB24)});
    seeds.push_back({"encoded_17x9_rgba.png", Encoded(17, 9, engine::TextureFormat::RGBA32)});
    return seeds;
}

}  // namespace sniper::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sniper::fuzz::Fail;
    engine::Texture2D texture;
    std::string problem;
    if (!texture.LoadPng({data, size}, &problem)) {
        // The texture was default-constructed, so a refused input must leave it at 0 by 0.
        if (texture.Width() != 0 || texture.Height() != 0) Fail("a refused PNG changed the texture");
        return 0;
    }
    // Signs are checked before the cast, as a negative size would turn into a huge size_t. Casting
    // the width first makes the product a size_t too.
    if (texture.Width() <= 0 || texture.Height() <= 0 ||
        texture.Pixels().size() != static_cast<size_t>(texture.Width()) * texture.Height()) {
        Fail("a decoded PNG has no pixels or the wrong number of them");
    }
    // The limit itself still makes the round trip: 256 by 256 is 65536 pixels and goes on.
    if (texture.Width() * texture.Height() > sniper::fuzz::kRoundTripPixels) return 0;
    const std::vector<uint8_t> png = texture.EncodeToPng();
    engine::Texture2D again;
    if (!again.LoadPng(png, &problem)) Fail("an encoded texture cannot be decoded");
    // Format is compared as well, so an image that comes back with equal pixels but another format
    // still fails.
    if (again.Width() != texture.Width() || again.Height() != texture.Height() ||
        again.Format() != texture.Format() || again.Pixels() != texture.Pixels()) {
        Fail("an encoded texture decodes to other pixels");
    }
    return 0;
}
