#pragma once
// OrientationLayout: a second placement for the element, used while its canvas is wider than tall
// (a phone held sideways); otherwise the element keeps its own (portrait) UiRect values. The
// switch happens at each layout step, so the first layout is right and a rotation back gives the
// designed values exactly: the element's own fields are never written.
//
// A designer writes only the landscape values that differ: a value left out keeps the element's
// own (the fields start as NaN, which files write as null). A move of the Transform while in
// landscape moves landscapeAnchoredPosition when it is set, so the portrait position is untouched.

#include <limits>

#include "engine/math/types.h"
#include "engine/ui/ui_layout_driver.h"

namespace engine {

class OrientationLayout final : public UiLayoutDriver {
public:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

    // Canvas units and 0 … 1 fractions as the UiRect fields of the same names.
    Vec2 landscapeAnchorMin{kUnset, kUnset};
    Vec2 landscapeAnchorMax{kUnset, kUnset};
    Vec2 landscapePivot{kUnset, kUnset};
    Vec2 landscapeAnchoredPosition{kUnset, kUnset};
    Vec2 landscapeSizeDelta{kUnset, kUnset};

    /// Whether the last layout step placed the element with the landscape values.
    bool InLandscape() const { return landscape_; }

    void DrivePlacement(const UiRect& rect, UiRect::Placement& placement,
                        const UiRect::Frame& parent) override;
    Vec2 TakeMove(Vec2 delta) override;
    void Reflect(Fields& fields) override;

private:
    bool landscape_ = false;
};

}  // namespace engine
