/*
 * Checks colour parsing, hex output and channel arithmetic. Parsing yields an optional, empty for
 * malformed text, and its result is fed back through hex output to prove that bytes survive the
 * round trip. Arithmetic leaves channels unclamped, whereas hex output clamps them to a byte.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Compares with a small tolerance because channels such as 165 / 255 have no exact float form.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(ColorParse, ReadsHexAndNames) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    // Six digits imply full alpha, and eight take it from the last pair: 80 in hex is 128. Names
    // ignore case but must match whole, so "re" and "red " fail, as do other digit counts and a
    // missing hash.
    const std::vector<Case> cases = {
        {"#FF0000", Color::Red},
        {"#ff0000", Color::Red},
        {"#00FF0080", Color{0, 1, 0, 128 / 255.0f}},
        {"#FFA500", Color{1, 165 / 255.0f, 0, 1}},
        {"#00000000", Color::Clear},
        {"red", Color::Red},
        {"RED", Color::Red},
        {"White", Color::White},
        {"black", Color::Black},
        {"yellow", Color{1, 1, 0, 1}},
        {"green", Color{0, 128 / 255.0f, 0, 1}},
        {"blue", Color::Blue},
        {"grey", Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"gray", Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"orange", Color{1, 165 / 255.0f, 0, 1}},
        {"cyan", Color{0, 1, 1, 1}},
        {"magenta", Color{1, 0, 1, 1}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FF00001", std::nullopt},
        {"#FF0000FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"FF0000", std::nullopt},
        {"purple", std::nullopt},
        {"red ", std::nullopt},
        {"re", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Color> parsed = Color::Parse(c.text);
        // Stops the test on a mismatch, so the comparison below can't dereference an empty
        // expected value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) ExpectColorNear(*parsed, *c.expected);
    }
}

TEST(ColorHex, WritesClampedRoundedUpperCaseChannels) {
    EXPECT_EQ(Color::White.ToHex(), "FFFFFFFF");
    EXPECT_EQ(Color::Clear.ToHex(), "00000000");
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}).ToHex(), "FF8000FF");
    // Out-of-range channels clamp to FF and 00; 0.2 * 255 is 51, or 33 in hex.
    EXPECT_EQ((Color{2, -1, 0.5f, 0.2f}).ToHex(), "FF008033");
    for (const char* hex : {"12AB9F40", "00FF7FFF", "C0FFEE01"}) {
        std::optional<Color> parsed = Color::Parse(std::string("#") + hex);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->ToHex(), hex);
    }
}

TEST(ColorArithmetic, BlendsAndCombinesAllFourChannels) {
    // Alpha is added like the other channels and may pass 1: two opaque colours give 2.
    EXPECT_EQ(Color::Red + Color::Blue, (Color{1, 0, 1, 2}));
    EXPECT_EQ(Color::White - Color::Red, (Color{0, 1, 1, 0}));
    EXPECT_EQ(Color::White * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(0.5f * Color::White, Color::White * 0.5f);
    EXPECT_EQ((Color{1, 0.5f, 0.25f, 1}) * (Color{0.5f, 0.5f, 1, 0.5f}), (Color{0.5f, 0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Lerp clamps its factor to the range 0 to 1, so 2 and -1 return the end colours.
    EXPECT_EQ(Color::Lerp(Color::Clear, Color::White, 2), Color::White);
    EXPECT_EQ(Color::Lerp(Color::Clear, Color::White, -1), Color::Clear);
    // Doubling Gray gives exactly 1, so the constant is 0.5 per channel, slightly below the 128 /
    // 255 that the parsed name "gray" gives.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear, Color::Gray, 2), (Color{1, 1, 1, 2}));
    EXPECT_EQ(Color::Yellow.ToVec4(), Vec4(1, 1, 0, 1));
    EXPECT_EQ(Color::FromVec4(Vec4(0.1f, 0.2f, 0.3f, 0.4f)), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}).a, 1.0f);
    EXPECT_NE(Color::Red, Color::Green);
}

}  // namespace
}  // namespace engine
