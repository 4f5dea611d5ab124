/*
 * Paints level summaries as a bar chart into an in-memory texture and can save the result as a
 * PNG. Grid lines, bars, range marks, axes and the cells of a tiny built-in font are all filled
 * rectangles, so no font file is needed. Rows count from the bottom, which makes the bottom margin
 * the zero line and lets a share map straight to a height. Later rectangles cover earlier ones, so
 * the drawing order matters.
 */
#include "app/balance_plot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace sniper::app {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 400;
/// Room for the axis labels left and below, and a border right and above.
constexpr int kLeft = 56;
constexpr int kBottom = 40;
constexpr int kRight = 16;
constexpr int kTop = 20;
/// Pixels per cell of the 3 x 5 glyphs.
constexpr int kGlyphScale = 3;

const engine::Color kBackground{1, 1, 1, 1};
const engine::Color kAxis{0.15f, 0.15f, 0.15f, 1};
const engine::Color kGrid{0.88f, 0.88f, 0.88f, 1};
const engine::Color kPass{0.3f, 0.68f, 0.35f, 1};
const engine::Color kFail{0.85f, 0.25f, 0.22f, 1};
const engine::Color kRange{0.1f, 0.25f, 0.75f, 1};

/// Rows of a 3 x 5 glyph from the top, three bits each (4 = left cell).
using Glyph = std::array<uint8_t, 5>;

Glyph GlyphOf(char c) {
    switch (c) {
        case '0':
            return {7, 5, 5, 5, 7};
        case '1':
            return {2, 6, 2, 2, 7};
        case '2':
            return {7, 1, 7, 4, 7};
        case '3':
            return {7, 1, 7, 1, 7};
        case '4':
            return {5, 5, 7, 1, 1};
        case '5':
            return {7, 4, 7, 1, 7};
        case '6':
            return {7, 4, 7, 5, 7};
        case '7':
            return {7, 1, 1, 1, 1};
        case '8':
            return {7, 5, 7, 5, 7};
        case '9':
            return {7, 5, 7, 1, 7};
        case '%':
            return {5, 1, 2, 4, 5};
        default:
            return {0, 0, 0, 0, 0};
    }
}

// The edges x1 and y1 are left out, so x1 - x0 is the width. Parts outside the image are clipped.
void FillRect(engine::Texture2D& image, int x0, int y0, int x1, int y1, const engine::Color& color) {
    for (int y = std::max(y0, 0); y < std::min(y1, image.Height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image.Width()); ++x)
            image.SetPixel(x, y, color);
    }
}

// Each character takes three cells and a one-cell gap, and the last gap is dropped: "100%" gives 4
// * 4 * 3 - 3 = 45 pixels.
int TextWidth(const std::string& text) {
    return static_cast<int>(text.size()) * 4 * kGlyphScale - kGlyphScale;
}

/// Text with its lower-left corner at (x, y), rows counted from the bottom.
void DrawText(engine::Texture2D& image, int x, int y, const std::string& text, const engine::Color& color) {
    for (char c : text) {
        const Glyph glyph = GlyphOf(c);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (!(glyph[row] & (4 >> column))) continue;
                const int px = x + column * kGlyphScale;
                // Glyph rows run from the top but image rows from the bottom, so row 0 lands
                // highest, 12 pixels above y.
                const int py = y + (4 - row) * kGlyphScale;
                FillRect(image, px, py, px + kGlyphScale, py + kGlyphScale, color);
            }
        }
        x += 4 * kGlyphScale;
    }
}

}  // namespace

std::shared_ptr<engine::Texture2D> DrawWinRateChart(const std::vector<LevelSummary>& levels) {
    auto image = engine::Texture2D::Create(kWidth, kHeight, engine::TextureFormat::RGB24);
    image->Fill(kBackground);
    const int plotWidth = kWidth - kLeft - kRight;
    const int plotHeight = kHeight - kBottom - kTop;
    // The plot is 400 - 40 - 20 = 340 pixels high, so a share of 0.5 gives row 40 + 170 = 210.
    const auto yOf = [&](float share) {
        return kBottom + static_cast<int>(share * static_cast<float>(plotHeight));
    };

    for (int percent = 0; percent <= 100; percent += 25) {
        const int y = yOf(static_cast<float>(percent) / 100.0f);
        FillRect(*image, kLeft, y, kWidth - kRight, y + 1, kGrid);
        const std::string label = std::to_string(percent) + "%";
        // The label ends 8 pixels left of the plot, so "100%" starts at 56 - 8 - 45 = 3. Two cells
        // down roughly centres the text on its grid line.
        DrawText(*image, kLeft - 8 - TextWidth(label), y - 2 * kGlyphScale, label, kAxis);
    }
    // Counts at least one slot, so that an empty list does not divide by zero.
    const int count = std::max(static_cast<int>(levels.size()), 1);
    const int slot = plotWidth / count;
    const int barWidth = std::max(slot * 3 / 5, 2);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& level = levels[i];
        const int x0 = kLeft + static_cast<int>(i) * slot + (slot - barWidth) / 2;
        // A level nobody wins still shows a sliver, so that its slot reads as played.
        const int top = std::max(yOf(level.winRate), kBottom + 2);
        FillRect(*image, x0, kBottom, x0 + barWidth, top, level.Passes() ? kPass : kFail);
        if (level.range) {
            const int low = yOf(level.range->min);
            const int high = yOf(level.range->max);
            const int middle = x0 + barWidth / 2;
            FillRect(*image, middle - 1, low, middle + 2, high + 1, kRange);
            FillRect(*image, x0 - 3, low - 1, x0 + barWidth + 3, low + 2, kRange);
            FillRect(*image, x0 - 3, high - 1, x0 + barWidth + 3, high + 2, kRange);
        }
        const std::string label = std::to_string(level.level);
        DrawText(*image, x0 + (barWidth - TextWidth(label)) / 2, kBottom - 8 - 5 * kGlyphScale, label, kAxis);
    }
    // The axes come last: the lower cap of a range that starts at 0 reaches one row below the zero
    // line and would otherwise cut into them.
    FillRect(*image, kLeft - 2, kBottom, kLeft, kHeight - kTop, kAxis);
    FillRect(*image, kLeft - 2, kBottom - 2, kWidth - kRight, kBottom, kAxis);
    return image;
}

bool WriteWinRateChart(const std::vector<LevelSummary>& levels, const std::filesystem::path& file) {
    const std::vector<uint8_t> png = DrawWinRateChart(levels)->EncodeToPng();
    // Binary mode keeps newline translation away from the PNG bytes. A file that fails to open
    // leaves the stream failed, which the check after the write catches.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        std::fprintf(stderr, "sniper: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace sniper::app
