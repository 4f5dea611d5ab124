#pragma once
// Rect: an axis-aligned rectangle by its lower-left corner and size (pixels of a texture or the
// screen, y up, unless the user says otherwise).

#include "engine/math/types.h"

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
