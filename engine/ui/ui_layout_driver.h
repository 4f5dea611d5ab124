#pragma once
// UiLayoutDriver: a behaviour that takes part in the layout of the UiRect on its object. At each
// layout step under a parent rectangle the element's enabled drivers may change the values it is
// placed with (DrivePlacement, in the order they were added), take a share of a move of its
// Transform (TakeMove, the last one first) and act once it is placed (AfterLayout). The element's
// own fields are never written, so they stay as designed, and nothing runs per frame: a layout
// step happens when a rectangle, a corner, a hit test or the draw list asks for one.
//
// A driver joins its element when it is first active in the scene (adding a UiRect when there is
// none) and leaves it when destroyed; while disabled it is skipped. A driver on an element
// without a parent rectangle (a root canvas) has no effect.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UiLayoutDriver : public Behaviour {
public:
    /// Changes the values the step places `rect` with; `parent` is the frame it lays out in
    /// (canvas units of the parent).
    virtual void DrivePlacement(const UiRect& rect, UiRect::Placement& placement,
                                const UiRect::Frame& parent) {
        (void)rect, (void)placement, (void)parent;
    }
    /// The element's Transform was moved by `delta` canvas units of anchoredPosition since the last
    /// step; returns the part this driver does not keep in values of its own (that part moves the
    /// element's designed anchoredPosition).
    virtual Vec2 TakeMove(Vec2 delta) { return delta; }
    /// After the step placed `rect` (its Transform position is set): `frame` is its own frame.
    virtual void AfterLayout(const UiRect& rect, const UiRect::Frame& frame, const UiRect::Frame& parent) {
        (void)rect, (void)frame, (void)parent;
    }

    /// Classes that override these must call them.
    void OnCreate() override;
    void OnDestroyed() override;

private:
    Ref<UiRect> rect_;
};

}  // namespace engine
