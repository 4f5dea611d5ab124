/*
 * Swaps parts of a UiRect placement for landscape values while the canvas is wider than tall.
 * DrivePlacement records the orientation at each layout step and TakeMove reads that record, so a
 * move follows the last layout, not the canvas size at the time of the move.
 */
#include "engine/ui/orientation_layout.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Each part that is set replaces the element's own.
void Override(Vec2& value, Vec2 landscape) {
    for (int axis = 0; axis < 2; ++axis) {
        if (!std::isnan(landscape[axis])) value[axis] = landscape[axis];
    }
}

}  // namespace

void OrientationLayout::DrivePlacement(const UiRect& rect, UiRect::Placement& placement,
                                       const UiRect::Frame& parent) {
    (void)parent;
    const Canvas* canvas = rect.GetCanvas();
    const Vec2 canvasSize = canvas ? canvas->CanvasSize() : Vec2{0, 0};
    // A square canvas, or no canvas (0 x 0), counts as portrait.
    landscape_ = canvasSize.x > canvasSize.y;
    if (!landscape_) return;
    Override(placement.anchorMin, landscapeAnchorMin);
    Override(placement.anchorMax, landscapeAnchorMax);
    Override(placement.pivot, landscapePivot);
    Override(placement.anchoredPosition, landscapeAnchoredPosition);
    Override(placement.sizeDelta, landscapeSizeDelta);
}

Vec2 OrientationLayout::TakeMove(Vec2 delta) {
    if (!landscape_) return delta;
    for (int axis = 0; axis < 2; ++axis) {
        // An unset axis stays in the returned delta. With landscapeAnchoredPosition (NaN, 20), a
        // move of (5, 3) stores y = 23 and returns (5, 0).
        if (std::isnan(landscapeAnchoredPosition[axis])) continue;
        landscapeAnchoredPosition[axis] += delta[axis];
        delta[axis] = 0;
    }
    return delta;
}

void OrientationLayout::Reflect(Fields& f) {
    f("landscapeAnchorMin", landscapeAnchorMin);
    f("landscapeAnchorMax", landscapeAnchorMax);
    f("landscapePivot", landscapePivot);
    f("landscapeAnchoredPosition", landscapeAnchoredPosition);
    f("landscapeSizeDelta", landscapeSizeDelta);
}

}  // namespace engine
