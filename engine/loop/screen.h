#pragma once
// The size of the drawing surface in pixels. The window sets it; headless worlds keep the
// default portrait phone size.

namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    /// Pixels per inch, for touch thresholds.
    float dpi = 160;
    float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
