#pragma once
// Linear RGBA colour with channels nominally in 0 … 1 (values outside are kept, e.g. for HDR
// emission colours).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    /// Fully transparent black.
    static const Color Clear;
    static const Color Yellow;
    /// (0.5, 0.5, 0.5).
    static const Color Gray;

    /// Per-channel blend of all four channels, t clamped to 0 … 1.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    /// "RRGGBBAA", upper-case, each channel clamped to 0 … 1 and rounded to 0 … 255.
    std::string ToHex() const;
    /// Reads "#RRGGBB", "#RRGGBBAA" (either case) or a colour name as rich text writes it: red,
    /// white, black, yellow, green, blue, grey/gray, orange, cyan, magenta (any case; names take
    /// their web values, so "green" is #008000). Anything else gives nullopt.
    static std::optional<Color> Parse(std::string_view text);

    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

    bool operator==(const Color&) const = default;
};

inline const Color Color::White{1, 1, 1, 1};
inline const Color Color::Black{0, 0, 0, 1};
inline const Color Color::Red{1, 0, 0, 1};
inline const Color Color::Green{0, 1, 0, 1};
inline const Color Color::Blue{0, 0, 1, 1};
inline const Color Color::Clear{0, 0, 0, 0};
inline const Color Color::Yellow{1, 1, 0, 1};
inline const Color Color::Gray{0.5f, 0.5f, 0.5f, 1};

inline Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
inline Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
inline Color operator*(float s, const Color& c) {
    return c * s;
}
inline Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

}  // namespace engine
