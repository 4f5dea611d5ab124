/*
 * Checks PNG encoding and decoding, the size limits on images, and copying pixels out of a render
 * texture. Row 0 is the bottom row of a texture but the last row of a PNG, and a round trip
 * through the engine's own code would hide a flip made twice. A separate writer therefore supplies
 * a file with known rows. Oversized files are put together by hand as tiny compressed images, and
 * failed loads are checked to leave the texture as it was.
 */
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render_texture.h"

// A second, independent PNG writer, to check which way up our decoder reads files.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sniper::testing {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;

TEST(Texture2DTest, PngRoundTripKeepsEveryPixel) {
    struct Case {
        TextureFormat format;
        uint8_t alpha;
        uint8_t expectedAlpha;
    };
    // RGB24 has no room for alpha, so the 77 written reads back as 255. RGBA32 keeps it.
    for (const Case c : {Case{TextureFormat::RGBA32, 77, 77}, Case{TextureFormat::RGB24, 77, 255}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D texture(5, 3, c.format);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Each pixel gets its own colour, and the largest values, 4 × 50 and 2 × 100, fit
                // in a byte. With 5 x 3 pixels, swapped axes would show as well.
                texture.SetPixel32(x, y,
                                   {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 9, c.alpha});
            }
        }
        std::vector<uint8_t> png = texture.EncodeToPng();
        ASSERT_FALSE(png.empty());
        auto decoded = Texture2D::FromPng(png);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->Width(), 5);
        EXPECT_EQ(decoded->Height(), 3);
        EXPECT_EQ(decoded->Format(), c.format);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(decoded->GetPixel32(x, y),
                          (Color32{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 9,
                                   c.expectedAlpha}));
            }
        }
    }
}

TEST(Texture2DTest, FilesAreReadUprightAndBadDataLeavesTheTextureAlone) {
    // A file whose first (top) row is blue and second (bottom) row is red.
    const uint8_t rows[] = {0, 0, 255, 255, 255, 0, 0, 255};
    std::vector<uint8_t> png;
    // The writer takes a plain function pointer, so the lambda cannot capture and gets the vector
    // through the context argument. The numbers after &png are width 1, height 2 and 4 channels,
    // and the last is the row stride of 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(context)->insert(
                static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
        },
        &png, 1, 2, 4, rows, 4);
    Texture2D texture;
    ASSERT_TRUE(texture.LoadPng(png));
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Red);  // row 0 is the bottom
    EXPECT_EQ(texture.GetPixel(0, 1), Color::Blue);

    uint64_t version = texture.Version();
    std::string problem;
    // Half of the file keeps a valid beginning, so the loader fails part way through instead of at
    // the first bytes.
    std::vector<uint8_t> broken(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(texture.LoadPng(broken, &problem));
    EXPECT_FALSE(texture.LoadPng({}, &problem));
    EXPECT_FALSE(problem.empty());
    // Version, size and pixels are all as before, so a failed load cannot be mistaken for a
    // change.
    EXPECT_EQ(texture.Version(), version);
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.GetPixel(0, 1), Color::Blue);
}

// A black one-bit greyscale PNG: a few kilobytes, however many pixels it holds.
std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height) {
    // Eight pixels share a byte, rounded up, after one filter byte per row. A width of 4096 gives
    // 1 + 512 = 513 bytes, and 4097 gives 514.
    std::vector<uint8_t> rows(static_cast<size_t>(1 + (width + 7) / 8) * height, 0);  // filter byte + bits
    int packedSize = 0;
    // The result is allocated by the compressor and has to be freed here, once it has been copied
    // into the IDAT chunk.
    unsigned char* packed = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &packedSize, 5);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG stores its numbers with the highest byte first, so 4096 is written as 00 00 10 00.
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto chunk = [&](const char* type, const uint8_t* data, size_t size) {
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data, data + size);
        // The checksum covers the chunk's type and data but not its length, which is why both are
        // gathered in body first.
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t byte : body) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        // The length counts the data alone, without the four type bytes.
        put32(png, static_cast<uint32_t>(size));
        png.insert(png.end(), body.begin(), body.end());
        put32(png, ~crc);
    };
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, greyscale, no interlace
    chunk("IHDR", header.data(), header.size());
    chunk("IDAT", packed, static_cast<size_t>(packedSize));
    chunk("IEND", nullptr, 0);
    free(packed);
    return png;
}

TEST(Texture2DTest, HugeImagesAreRefusedFromTheHeaderAlone) {
    // 4096 × 4096 is exactly 16777216 pixels, so this image sits on the limit and must still load.
    auto largest = Texture2D::FromPng(BlackPng(4096, 4096));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->Width(), 4096);
    EXPECT_EQ(largest->GetPixel(4095, 4095), Color::Black);

    const struct {
        uint32_t width, height;
        const char* problem;
    } cases[] = {
        {4097, 4096, "PNG of 4097x4096 has more than 16777216 pixels"},
        {16385, 1, "PNG of 16385x1 is larger than 16384 pixels a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        Texture2D texture(1, 1);
        std::string problem;
        EXPECT_FALSE(texture.LoadPng(BlackPng(c.width, c.height), &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(texture.Width(), 1);
    }
}

TEST(Texture2DTest, ReadPixelsCopiesOnlyWhatBothImagesHold) {
    engine::RenderTexture target(4, 4);
    target.Image()->Fill(Color::Red);
    Texture2D destination(3, 3);
    destination.Fill(Color::Blue);
    // A block reaching off the target's left edge, placed at (0, 1): only a 2 x 2 part lands, at (1, 1).
    target.ReadPixels(destination, {-1, 0, 3, 2}, 0, 1);
    const char* expected[] = {"BRR", "BRR", "BBB"};  // rows from the top
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The strings list the top row first while y counts from the bottom, hence 2 - y.
            Color want = expected[2 - y][x] == 'R' ? Color::Red : Color::Blue;
            EXPECT_EQ(destination.GetPixel(x, y), want) << "pixel " << x << ", " << y;
        }
    }
    Texture2D whole;
    // Without a rectangle the whole target is copied, and the empty destination takes on its size.
    target.ReadPixels(whole);
    EXPECT_EQ(whole.Width(), 4);
    EXPECT_EQ(whole.GetPixel(3, 3), Color::Red);
}

}  // namespace
}  // namespace sniper::testing
