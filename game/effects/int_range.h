#pragma once
// IntRange: a pair of whole numbers from content ({"x": 1, "y": 5}); the user says whether y is
// included.

#include <cstdint>

#include "engine/core/fields.h"

namespace sniper {

struct IntRange {
    int32_t x = 0;
    int32_t y = 0;

    void Reflect(engine::Fields& f) {
        f("x", x);
        f("y", y);
    }
};

}  // namespace sniper
