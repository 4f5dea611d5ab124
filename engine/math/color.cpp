/*
 * Blends colours and converts them to and from text. Parse takes the hex path when the text starts
 * with '#' and otherwise searches the name table; both end in FromBytes, which scales 0 … 255 to 0
 * … 1. ToHex writes no '#', so its output needs one in front before Parse can read it back.
 */
#include "engine/math/color.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(8);
    for (float channel : {r, g, b, a}) {
        // NaN would make the cast undefined; it writes as 00.
        float c = std::isnan(channel) ? 0.0f : Clamp01(channel);
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128 and prints as 80,
        // while 1.0 gives 255.5 and stays at 255.
        int byte = static_cast<int>(c * 255.0f + 0.5f);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 may be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// Stored as 0xRRGGBB without alpha; Parse adds 255. Green here has a channel of 128 / 255, so it
// doesn't equal Color::Green.
constexpr std::array<NamedColor, 11> kNames{{
    {"red", 0xFF0000},
    {"white", 0xFFFFFF},
    {"black", 0x000000},
    {"yellow", 0xFFFF00},
    {"green", 0x008000},
    {"blue", 0x0000FF},
    {"grey", 0x808080},
    {"gray", 0x808080},
    {"orange", 0xFFA500},
    {"cyan", 0x00FFFF},
    {"magenta", 0xFF00FF},
}};

Color FromBytes(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        // Besides fixing the format, this makes the length even, so hex[i + 1] below stays in
        // range.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Six digits leave the last entry untouched, which makes the colour opaque.
        unsigned bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = static_cast<unsigned>(hi * 16 + lo);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNames) {
        if (EqualsIgnoreCase(text, named.name))
            return FromBytes((named.rgb >> 16) & 0xFF, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF, 255);
    }
    return std::nullopt;
}

}  // namespace engine
