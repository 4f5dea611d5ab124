/*
 * Fits an element into the part of its parent that lies within the screen's safe area. CutInParent
 * converts the pixel insets to canvas units and then to the parent's own units; DrivePlacement
 * stretches the anchors over the parent and shrinks the rectangle by those cuts. SafeRect gives
 * the safe area in screen pixels, independent of any element.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Canvas units of the parent cut from its low (left, bottom) and high (right, top) edges.
struct Cut {
    Vec2 low{0, 0};
    Vec2 high{0, 0};
};

Cut CutInParent(const UiRect& rect, const UiRect::Frame& parent) {
    const Canvas* canvas = rect.GetCanvas();
    const SceneObject* parentObject = rect.Owner().Parent();
    // A zero cut does not skip the layout: DrivePlacement still stretches the element over its
    // whole parent.
    if (!canvas || !parentObject || canvas->EffectiveMode() == CanvasRenderMode::WorldSpace) return {};
    World* world = canvas->GetWorld();
    if (!world) world = World::TryCurrent();
    const UiRect* canvasRect = canvas->Owner().Get<UiRect>();
    if (!world || !canvasRect) return {};

    const ScreenInsets& insets = world->GetScreen().safeArea;
    const float scale = canvas->ScaleFactor();
    // ScaleFactor is pixels per canvas unit, so an inset of 120 pixels at scale 2 becomes 60
    // units.
    const Vec2 insetLow = Vec2{static_cast<float>(insets.left), static_cast<float>(insets.bottom)} / scale;
    const Vec2 insetHigh = Vec2{static_cast<float>(insets.right), static_cast<float>(insets.top)} / scale;
    const Vec2 size = glm::max(parent.size, Vec2{0, 0});

    Cut cut;
    if (parentObject == &canvas->Owner()) {
        cut = {insetLow, insetHigh};
    } else {
        // The parent's box in canvas space against the safe part of the canvas.
        const Vec2 canvasSize = canvas->CanvasSize();
        // Canvas space has its origin at the pivot: a width of 1080 with pivot 0.5 runs from -540
        // to 540.
        const Vec2 canvasMin = -canvasRect->Pivot() * canvasSize;
        const Vec2 safeMin = canvasMin + insetLow;
        const Vec2 safeMax = canvasMin + canvasSize - insetHigh;
        const Vec2 localMin = -parent.pivot * parent.size;
        const Vec2 localMax = localMin + parent.size;
        const Transform& from = parentObject->GetTransform();
        const Transform& to = canvas->GetTransform();
        Vec2 boxMin{std::numeric_limits<float>::max()};
        Vec2 boxMax{std::numeric_limits<float>::lowest()};
        // All four corners are needed because a rotated parent's extremes may lie at any of them.
        for (Vec2 corner : {localMin, Vec2{localMin.x, localMax.y}, localMax, Vec2{localMax.x, localMin.y}}) {
            const Vec3 p = to.InverseTransformPoint(from.TransformPoint({corner, 0}));
            boxMin = glm::min(boxMin, Vec2{p.x, p.y});
            boxMax = glm::max(boxMax, Vec2{p.x, p.y});
        }
        const Vec2 extent = boxMax - boxMin;
        // A parent 400 units wide that covers 200 canvas units gives 2. A flat extent gives 0,
        // which avoids dividing by zero.
        const Vec2 unitsPerCanvasUnit{extent.x > 1e-6f ? size.x / extent.x : 0.0f,
                                      extent.y > 1e-6f ? size.y / extent.y : 0.0f};
        // Only the overlap with the inset is cut: with a bottom inset of 60, a parent starting 20
        // above the canvas bottom loses 40.
        cut.low = glm::max(safeMin - boxMin, Vec2{0, 0}) * unitsPerCanvasUnit;
        cut.high = glm::max(boxMax - safeMax, Vec2{0, 0}) * unitsPerCanvasUnit;
    }
    // Insets larger than the parent leave an empty rectangle, never a negative one.
    cut.low = glm::min(glm::max(cut.low, Vec2{0, 0}), size);
    // The low cut is served first: size 100 with cuts 70 and 50 ends as 70 and 30.
    cut.high = glm::min(glm::max(cut.high, Vec2{0, 0}), size - cut.low);
    return cut;
}

}  // namespace

void SafeArea::DrivePlacement(const UiRect& rect, UiRect::Placement& placement, const UiRect::Frame& parent) {
    const Cut cut = CutInParent(rect, parent);
    placement.anchorMin = {0, 0};
    placement.anchorMax = {1, 1};
    // For cuts 60 and 20 with pivot 0.5, sizeDelta is -80 and the position gains 60 - 40 = 20,
    // putting the low corner at 20 + 40 = 60.
    placement.sizeDelta = -(cut.low + cut.high);
    // With anchors over the whole parent the rectangle's low corner is at
    // anchoredPosition - pivot * sizeDelta from the parent's.
    placement.anchoredPosition += cut.low + placement.pivot * placement.sizeDelta;
}

engine::Rect SafeRect(const Screen& screen) {
    const ScreenInsets& i = screen.safeArea;
    // Insets that exceed the screen give a zero width, not a negative one.
    const float width = static_cast<float>(std::max(0, screen.width - i.left - i.right));
    const float height = static_cast<float>(std::max(0, screen.height - i.top - i.bottom));
    return {static_cast<float>(i.left), static_cast<float>(i.bottom), width, height};
}

}  // namespace engine
