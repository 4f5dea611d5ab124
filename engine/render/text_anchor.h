#pragma once
// TextAnchor: which point of a block of text sits at its anchor, for UI labels and for text in
// the world alike.

#include <cstdint>

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// Lets content files name the anchors ("MiddleCenter"); registering again changes nothing.
void RegisterTextAnchorNames();

}  // namespace engine
