#pragma once
// Colour32: one RGBA pixel with 8 bits per channel, as textures store them on the CPU.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/color.h"

namespace engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    /// Each channel clamped to 0 … 1 and rounded to 0 … 255.
    static Color32 FromColor(const Color& c) {
        auto channel = [](float v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    bool operator==(const Color32&) const = default;
};

}  // namespace engine
