/*
 * Lays text out into glyph quads and checks their positions without drawing a frame. Build() fills
 * the fixture's request, loads the faces into the atlas and returns the quads, whose corner 0
 * gives the left and bottom edges and corner 2 the right one. Request and layout outlive the call,
 * so best-fit settings made beforehand carry into it and the chosen font size can be read
 * afterwards.
 */
#include "engine/render/gl/text_layout.h"

#include <cmath>
#include <set>

#include "engine/render/gl/glyph_atlas.h"
#include "engine/ui/font.h"
#include "tests/engine/render_gl/gl_test_fixture.h"

namespace gl_test {
namespace {

using engine::GlyphAtlas;
using engine::TextLayout;
using engine::TextLayoutRequest;
using engine::TextQuad;
using engine::TextRun;

// The atlas keeps a GL texture, so these run in the fixture's context.
class TextLayoutTest : public GlTest {
protected:
    std::vector<TextQuad> Build(const std::string& text, engine::Vec2 size, bool wrap = true,
                                int fontSize = 20) {
        runs = {TextRun{text, engine::TextStyle{.color = Color::Black, .size = fontSize}}};
        // The request holds only a pointer, so the runs are kept in the fixture and not in a local
        // of this function.
        request.runs = &runs;
        request.size = size;
        request.wrap = wrap;
        request.fontSize = fontSize;
        request.regularFace = atlas.LoadFace(engine::Font::Default()->regularFile);
        request.boldFace = atlas.LoadFace(engine::Font::Default()->boldFile);
        std::vector<TextQuad> quads;
        layout.Build(request, atlas, quads);
        return quads;
    }
    /// Lines, told apart by the bottoms of glyphs without descenders.
    static int Lines(const std::vector<TextQuad>& quads) {
        // Rounding to whole pixels keeps tiny differences within a line from counting as further
        // lines. A line without glyphs adds nothing.
        std::set<long> bottoms;
        for (const TextQuad& q : quads)
            bottoms.insert(std::lround(q.corners[0].y));
        return static_cast<int>(bottoms.size());
    }

    // Destroyed with the fixture, after TearDown() but before the suite closes the window, so its
    // texture goes while the context still exists.
    GlyphAtlas atlas;
    TextLayout layout;
    TextLayoutRequest request;
    std::vector<TextRun> runs;
};

TEST_F(TextLayoutTest, LinesBreakAtSpacesInsideWordsAndAtNewlines) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        int lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 500, true, 1},     {"aaa bbb ccc", 60, true, 3}, {"aaa bbb ccc", 60, false, 1},
        {"aaaaaaaaaaaaaaaa", 60, true, 4},  // one long word is cut to fit, four to a line
        {"aaa\nbbb", 500, true, 2},        {"aaa\n\nbbb", 500, true, 2},  // the empty line is there, but has
                                                                          // no glyphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextQuad> quads = Build(c.text, {c.width, 200}, c.wrap);
        EXPECT_EQ(Lines(quads), c.lines);
        // Without wrapping the width is no limit, so right edges are checked only for wrapped
        // text.
        if (c.wrap) {
            for (const TextQuad& q : quads)
                EXPECT_LE(q.corners[2].x, c.width + 1.0f);
        }
    }
    // Distance between the bottoms of the first and last glyph; an empty line in between has to
    // double it.
    auto gap = [&](const char* text) {
        const std::vector<TextQuad> quads = Build(text, {500, 200});
        return quads.front().corners[0].y - quads.back().corners[0].y;
    };
    EXPECT_NEAR(gap("aaa\n\nbbb"), 2 * gap("aaa\nbbb"), 0.5f);
}

TEST_F(TextLayoutTest, KerningMovesTheSecondGlyphOfAPair) {
    const int face = atlas.LoadFace(engine::Font::Default()->regularFile);
    ASSERT_GE(face, 0);
    const float kern = atlas.Kerning(face, 'T', 'o');
    // With no kerning the shift would equal the plain advance, so the test stops here rather than
    // pass with nothing shown.
    ASSERT_LT(kern, 0.0f) << "the font has no kerning for this pair";
    const float scale = 100.0f / atlas.Metrics(face).unitsPerEm;
    const std::vector<TextQuad> pair = Build("To", {1000, 200}, false, 100);
    const std::vector<TextQuad> alone = Build("o", {1000, 200}, false, 100);
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(alone.size(), 1u);
    // The same letter is compared in both layouts, so its own left margin cancels out. With 1000
    // units per em, an advance of 600 and a kern of -50 would give a shift of 55 pixels at size
    // 100.
    const float shift = pair[1].corners[0].x - alone[0].corners[0].x;
    EXPECT_NEAR(shift, (atlas.Advance(face, 'T') + kern) * scale, 1.0f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    request.bestFit = true;
    request.bestFitMinSize = 5;
    request.bestFitMaxSize = 80;
    // A short word in a wide, low rectangle: the height decides.
    Build("aaa", {300, 40});
    const float fitted = layout.LastFontSize();
    // Has to come after Build(), which sets regularFace.
    const GlyphAtlas::FaceMetrics& m = atlas.Metrics(request.regularFace);
    // Descent is negative below the baseline, so subtracting it adds to the height. If this came
    // to 1.2, size 33 would take 39.6 pixels and fit, while 34 would take 40.8 and not.
    const float lineHeight = (m.ascent - m.descent + m.lineGap) / m.unitsPerEm;
    EXPECT_LE(fitted * lineHeight, 40.5f);
    EXPECT_GT((fitted + 1) * lineHeight, 40.5f);

    // Nothing fits: the smallest allowed size is used.
    Build("aaa", {300, 1});
    EXPECT_EQ(layout.LastFontSize(), 5.0f);
}

}  // namespace
}  // namespace gl_test
