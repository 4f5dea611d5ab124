/*
 * Runs at the end of a layout step: the fit is computed from the element's unscaled size, then
 * multiplied into the remembered designed scale. Comparing the Transform with the last written
 * scale separates this code's own writes from foreign ones.
 */
#include "engine/ui/shrink_to_fit.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {

// Size 800x300 in room 400x600 gives min(1, 0.5, 2) = 0.5. An axis of zero size is skipped, so it
// never divides.
float ShrinkToFit::FitFactor(Vec2 size, Vec2 room, float minScale) {
    float fit = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] > 0) fit = std::min(fit, room[axis] / size[axis]);
    }
    return std::clamp(fit, Clamp01(minScale), 1.0f);
}

void ShrinkToFit::AfterLayout(const UiRect& rect, const UiRect::Frame& frame, const UiRect::Frame& parent) {
    (void)rect;
    Transform& t = GetTransform();
    const Vec3 scale = t.LocalScale();
    if (!wrote_ || scale != writtenScale_) designedScale_ = scale;
    fit_ = FitFactor(frame.size, parent.size - Vec2{2.0f * margin}, minScale);
    const Vec3 wanted = designedScale_ * fit_;
    if (scale != wanted) t.SetLocalScale(wanted);
    writtenScale_ = wanted;
    wrote_ = true;
}

void ShrinkToFit::GiveBackDesignedScale() {
    if (!wrote_) return;
    Transform& t = GetTransform();
    // A scale that something else wrote since the last step is left as it is.
    if (t.LocalScale() == writtenScale_) t.SetLocalScale(designedScale_);
    wrote_ = false;
    fit_ = 1.0f;
}

void ShrinkToFit::OnDeactivate() {
    // Only a disabled component lets go; a hidden panel keeps its fit for when it shows again.
    if (!Enabled()) GiveBackDesignedScale();
}

void ShrinkToFit::OnDestroyed() {
    GiveBackDesignedScale();
    UiLayoutDriver::OnDestroyed();
}

void ShrinkToFit::Reflect(Fields& f) {
    f("margin", margin);
    f("minScale", minScale);
}

}  // namespace engine
