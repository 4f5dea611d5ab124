#pragma once
// The size of the drawing surface in pixels. The window sets it; headless worlds keep the
// default portrait phone size unless the run asks for another.

namespace engine {

/// Pixels along each edge that a notch, rounded corners or a system bar cover.
struct ScreenInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
    int width = 540;
    int height = 960;
    /// Pixels per inch, for touch thresholds.
    float dpi = 160;
    /// Where controls must not go; the platform or the run sets it.
    ScreenInsets safeArea;
    float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
