#pragma once
// Axes: which of x, y, z a vector operation touches. Stored as a 32-bit integer in data files.

#include <cstdint>

namespace sniper {

enum class Axes : int32_t {
    None = 0,
    X = 1,
    Y = 2,
    Z = 3,
    XY = 4,
    XZ = 5,
    YZ = 6,
    XYZ = 7,
};

/// The components `axes` selects; None and values outside 1 … 7 select none.
struct AxisMask {
    bool x = false;
    bool y = false;
    bool z = false;

    static constexpr AxisMask Of(Axes axes) {
        switch (axes) {
            case Axes::X:
                return {true, false, false};
            case Axes::Y:
                return {false, true, false};
            case Axes::Z:
                return {false, false, true};
            case Axes::XY:
                return {true, true, false};
            case Axes::XZ:
                return {true, false, true};
            case Axes::YZ:
                return {false, true, true};
            case Axes::XYZ:
                return {true, true, true};
            default:
                return {};
        }
    }
};

}  // namespace sniper
