#pragma once
// SafeArea: lays its element over its parent's rectangle less the part of the screen that a
// notch, rounded corners or system bars cover (Screen::safeArea, pixels), so that children
// anchored to its edges stay clear of them. Usually a full-screen child of a screen canvas, where
// each inset becomes insets / ScaleFactor() canvas units; deeper in the tree the element loses
// only the part of each inset that reaches into its parent's rectangle.
//
// It decides the element's anchors and size; its pivot is kept, and its anchoredPosition adds to
// the safe place (0 keeps it exactly there; a slide-in animation that moves the Transform moves it
// from there). The layout follows the screen at each step, so the very first layout and the first
// one after a resize, a rotation or new insets are right. A world canvas has no safe area.

#include "engine/loop/screen.h"
#include "engine/render/rect.h"
#include "engine/ui/ui_layout_driver.h"

namespace engine {

class SafeArea final : public UiLayoutDriver {
public:
    void DrivePlacement(const UiRect& rect, UiRect::Placement& placement,
                        const UiRect::Frame& parent) override;
};

/// The part of the screen that nothing covers, in screen pixels (y up from the bottom edge).
engine::Rect SafeRect(const Screen& screen);

}  // namespace engine
