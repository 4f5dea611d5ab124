#pragma once
// ShrinkToFit: keeps the element's designed size, and when that does not fit inside its parent's
// rectangle less `margin` on every side, scales the element down uniformly (its Transform's local
// scale) until it does, but never below `minScale` and never above its designed scale. For
// panels and cards designed for the portrait reference that must fit a landscape screen. The fit
// follows the parent at each layout step (resize, rotation, a SafeArea parent).
//
// The scale written is the designer's scale times the fit. A write of the local scale by anyone
// else (an animation's pop-in or pulse) is taken as the new designer's scale at the next layout
// step, so animations play on top of the fit instead of fighting it; the fit itself comes from
// the rectangle's size, never from the scale. Disabling or removing the component gives the
// designer's scale back. Hit tests follow the scale: they use the element's world corners.
// A copy of a live element that is shrunk now starts from the shrunk scale as its designer's
// scale: copy templates, or disable the component before copying.

#include "engine/math/types.h"
#include "engine/ui/ui_layout_driver.h"

namespace engine {

class ShrinkToFit final : public UiLayoutDriver {
public:
    /// Canvas units of the parent's rectangle kept free on each side.
    float margin = 0.0f;
    /// The smallest factor (0 … 1); an element that needs less sticks out instead.
    float minScale = 0.5f;

    /// The factor of the last layout step: 1 when the element fits as designed.
    float Fit() const { return fit_; }
    /// The factor for an element of `size` in a room of `room` (canvas units).
    static float FitFactor(Vec2 size, Vec2 room, float minScale);

    void AfterLayout(const UiRect& rect, const UiRect::Frame& frame, const UiRect::Frame& parent) override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void Reflect(Fields& fields) override;

private:
    void GiveBackDesignedScale();

    Vec3 designedScale_{1, 1, 1};
    Vec3 writtenScale_{1, 1, 1};
    bool wrote_ = false;
    float fit_ = 1.0f;
};

}  // namespace engine
