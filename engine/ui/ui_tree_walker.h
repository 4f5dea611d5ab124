#pragma once
// UiTreeWalker: visits the UI of a world in draw order (root canvases in draw order, then each
// canvas tree depth-first, children in order) with the layout brought up to date on the way.
// Hit tests and the draw list are walkers.

#include <array>
#include <vector>

#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Graphic;
class Mask;
class SceneObject;
class World;

/// One element as the walk sees it.
struct UiVisit {
    Canvas* canvas = nullptr;
    SceneObject* object = nullptr;
    /// The graphic visited (null for a mask without a graphic of its own).
    Graphic* graphic = nullptr;
    /// Corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners{};
    std::array<Vec2, 4> screenCorners{};
    /// False when no camera sees the element (screenCorners are then meaningless).
    bool onScreen = false;
    /// Product of the alphas of the enabled canvas groups above and on the object.
    float alpha = 1.0f;
    /// False when a canvas group above or on the object lets the pointer through.
    bool blocksRaycasts = true;
    /// Number of masks around the element (a mask's own graphic is not inside itself).
    int maskDepth = 0;
    /// The graphic is the shape of a Mask on its object.
    bool isMaskGraphic = false;
    /// Screen quads of the masks around the element, outermost first.
    const std::vector<std::array<Vec2, 4>>* masks = nullptr;

    /// Inside the element's quad and inside every mask around it.
    bool Contains(Vec2 pixel) const;
};

class UiTreeWalker {
public:
    virtual ~UiTreeWalker() = default;
    /// Walks every active and enabled root canvas of `world` in draw order.
    void Walk(World& world);
    /// Walks one canvas's tree (a nested canvas: its own subtree only, without the groups and
    /// masks above it).
    void WalkCanvas(Canvas& canvas);

protected:
    /// Every active and enabled graphic, in draw order.
    virtual void VisitGraphic(const UiVisit& visit) = 0;
    /// Around the children of an object with an active and enabled Mask; `visit` describes the
    /// mask object (graphic: its first graphic, or null).
    virtual void BeginMask(const UiVisit& visit, const Mask& mask) { (void)visit, (void)mask; }
    virtual void EndMask(const UiVisit& visit, const Mask& mask) { (void)visit, (void)mask; }

private:
    struct Inherited {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    void VisitObject(SceneObject& object, const UiRect::Frame* parentFrame, Inherited inherited);

    Canvas* canvas_ = nullptr;
    std::vector<std::array<Vec2, 4>> masks_;
};

}  // namespace engine
