#pragma once
// UiRect: the rectangle of a UI element, beside its Transform. The rectangle is anchored to its
// parent's rectangle: anchorMin / anchorMax pick a part of the parent (0 … 1 on each axis; equal
// anchors pick a point), sizeDelta adds to that part's size, and anchoredPosition moves the
// element's pivot away from the anchors' reference point. Units are canvas units (pixels of the
// reference screen on a canvas scaled with the screen).
//
// The layout keeps the Transform's local position at the pivot's place in the parent's
// rectangle; the Transform's local rotation and scale turn and scale the element around its
// pivot. Code that moves the Transform moves the element: the move, counted from where the last
// layout put the element, is added to anchoredPosition at the next layout (so a move still means
// the same after a resize or rotation in between). Until an element's first layout its own fields
// decide.
//
// Layout is computed on demand, when a rectangle, a corner or a hit test is asked for; nothing
// runs per frame.
//
// Layout drivers (SafeArea, OrientationLayout, ShrinkToFit: UiLayoutDriver) on the element's
// object take part in each layout step: they may lay the element out with other values than its
// own fields, which stay as designed, and they may act once the element is placed. The getters
// and setters of the fields below read and write the designed values; UsedPlacement tells what
// the layout used.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;
class SceneObject;
class UiLayoutDriver;

class UiRect final : public Component {
public:
    /// The parent rectangle a layout step works against: its size and pivot.
    struct Frame {
        Vec2 size{0, 0};
        Vec2 pivot{0.5f, 0.5f};
    };
    /// The values a layout step places the element with (canvas units as the fields).
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition{0, 0};
        Vec2 sizeDelta{100, 100};
    };

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    /// 0 … 1 within the element's own rectangle; rotation and scale happen around it.
    Vec2 Pivot() const { return pivot_; }
    /// Canvas units from the anchors' reference point to the pivot.
    Vec2 AnchoredPosition() const;
    /// Canvas units added to the size of the anchored part of the parent.
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }
    /// Sets sizeDelta so that the element gets this size (canvas units) with its current anchors.
    void SetSize(Vec2 size);

    /// Width and height in canvas units.
    Vec2 Size() const;
    /// The rectangle in the parent's space (canvas units, relative to the parent's pivot),
    /// before this element's own rotation and scale.
    engine::Rect Rect() const;
    /// The values the layout places the element with now: the designed ones as the element's
    /// layout drivers change them.
    Placement UsedPlacement() const;
    /// The rectangle in the element's own space: its pivot (the one in use) is the origin.
    engine::Rect LocalRect() const;
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// Screen pixels (y up) of the corners, in the order of GetWorldCorners; nullopt when the
    /// element is on no canvas or no camera sees it.
    std::optional<std::array<Vec2, 4>> ScreenCorners() const;
    /// Screen pixels of the box around the corners; an empty rect when ScreenCorners has none.
    engine::Rect ScreenRect() const;
    /// True when the pixel lies inside the (possibly turned) screen quad of the element.
    bool ContainsScreenPoint(Vec2 pixel) const;
    /// Moves the element so that its pivot lands on a screen pixel. False when the element's
    /// canvas has no plane point under the pixel.
    bool SetScreenPosition(Vec2 pixel);

    /// The root canvas above (or on) this element, or null.
    Canvas* GetCanvas() const;

    // ---- layout steps, used by the canvas walk; Size() and friends call them ----
    /// Lays out this element inside `parent`; returns the frame its children lay out in.
    Frame ResolveUnder(const Frame& parent) const;
    /// Lays out an element whose parent has no UiRect: a canvas root takes its canvas's size,
    /// any other keeps sizeDelta and its Transform.
    Frame ResolveTop() const;
    /// Lays out this element and its ancestors.
    Frame Resolve() const;

    /// Drivers take part in the layout steps under a parent rectangle, in the order they were
    /// added; UiLayoutDriver adds and removes itself.
    void AddDriver(UiLayoutDriver& driver);
    void RemoveDriver(const UiLayoutDriver& driver);

    void Reflect(Fields& fields) override;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};

    // A move of the Transform by `delta` canvas units since the last layout step.
    void TakeUpMove(Vec2 delta) const;

    std::vector<Ref<UiLayoutDriver>> drivers_;
    mutable Placement used_;
    // What the layout last wrote to the Transform, to tell a move of the Transform apart.
    mutable Vec2 syncedLocal_{0, 0};
    mutable bool synced_ = false;
};

/// Screen pixel at the centre of an element's rectangle; nullopt when the object is not active
/// in the scene, has no UiRect, or is on no visible canvas.
std::optional<Vec2> ScreenCenterOf(const SceneObject& object);

/// True when `point` lies inside the convex quad (corners in order, either winding).
bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point);

}  // namespace engine
