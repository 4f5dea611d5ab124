/*
 * Turns an image's settings into geometry: the rectangle the sprite covers and the part of it that
 * shows, as a triangle fan in a unit square laid over that rectangle. Horizontal and vertical
 * fills are plain quads, while radial fills cast rays from a centre to the square's edge. Both
 * results are worked out from the current fields on every call.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

std::vector<Vec2> Square() {
    return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
}

// Where a ray from `centre` (inside or on the unit square) at `degrees` leaves the square.
Vec2 SquareExit(Vec2 centre, float degrees) {
    float radians = degrees * kDeg2Rad;
    Vec2 direction{std::cos(radians), std::sin(radians)};
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        float d = direction[axis];
        // An axis the ray hardly moves along sets no limit. From (0, 0) at 90 degrees a cosine a
        // hair below zero would otherwise give a limit of 0 and pull the exit point back onto the
        // centre.
        if (std::abs(d) < 1e-7f) continue;
        float limit = d > 0 ? (1.0f - centre[axis]) / d : -centre[axis] / d;
        if (limit >= 0) t = std::min(t, limit);
    }
    Vec2 point = centre + direction * t;
    return glm::clamp(point, Vec2{0, 0}, Vec2{1, 1});
}

// A positive sweep turns counter-clockwise. For centre (0.5, 0.5), start -90 and sweep -180, the
// ends are (0.5, 0) and (0.5, 1), and corners (0, 0) and (0, 1) are passed at 45 and 135 degrees,
// so the fan covers the left half.
std::vector<Vec2> RadialFan(Vec2 centre, float startDegrees, float sweepDegrees) {
    std::vector<Vec2> fan{centre};
    fan.push_back(SquareExit(centre, startDegrees));
    // Corners the sweep passes keep the boundary exact between the two ends.
    const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<std::pair<float, Vec2>> passed;
    for (Vec2 corner : corners) {
        Vec2 to = corner - centre;
        // A centre lying on this corner has no direction to it.
        if (glm::length(to) < 1e-6f) continue;
        float angle = std::atan2(to.y, to.x) / kDeg2Rad;
        // Progress of the corner along the sweep, in degrees from the start.
        float progress = sweepDegrees >= 0 ? angle - startDegrees : startDegrees - angle;
        progress = std::fmod(progress, 360.0f);
        if (progress < 0) progress += 360.0f;
        // The margin keeps a corner that coincides with either end from being added twice.
        if (progress > 1e-4f && progress < std::abs(sweepDegrees) - 1e-4f)
            passed.emplace_back(progress, corner);
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : passed)
        fan.push_back(p.second);
    fan.push_back(SquareExit(centre, startDegrees + sweepDegrees));
    return fan;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

float Image::FillAmount() const {
    // The field is public and can be set without SetFillAmount, so it is clamped here too; NaN
    // counts as empty.
    return std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount);
}

engine::Rect Image::DrawRect() const {
    const UiRect* rect = GetRect();
    if (!rect) return {};
    engine::Rect local = rect->LocalRect();
    if (!preserveAspect || !sprite || sprite->GetRect().height <= 0 || local.height == 0) return local;
    float spriteAspect = sprite->GetRect().width / sprite->GetRect().height;
    float rectAspect = local.width / local.height;
    engine::Rect fitted = local;
    // The spare space is divided by the pivot. A square sprite in a 200 by 100 rectangle becomes
    // 100 wide and shifts by 50 with pivot x 0.5, or stays at the left edge with 0.
    if (spriteAspect > rectAspect) {
        fitted.height = local.width / spriteAspect;
        fitted.y += (local.height - fitted.height) * rect->Pivot().y;
    } else {
        fitted.width = local.height * spriteAspect;
        fitted.x += (local.width - fitted.width) * rect->Pivot().x;
    }
    return fitted;
}

std::vector<Vec2> Image::FillShape() const {
    if (type != ImageType::Filled) return Square();
    return FillFan(fillMethod, fillOrigin, FillAmount(), fillClockwise);
}

std::vector<Vec2> Image::FillFan(FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::isnan(amount) ? 0.0f : Clamp01(amount);
    if (amount <= 0) return {};
    origin = std::clamp(origin, 0, 3);
    switch (method) {
        case FillMethod::Horizontal: {
            // Only the parity of the origin counts here: origin 1 with amount 0.3 spans x from 0.7
            // to 1.
            float x0 = (origin % 2 == 0) ? 0 : 1 - amount;
            return {{x0, 0}, {x0, 1}, {x0 + amount, 1}, {x0 + amount, 0}};
        }
        case FillMethod::Vertical: {
            float y0 = (origin % 2 == 0) ? 0 : 1 - amount;
            return {{0, y0}, {0, y0 + amount}, {1, y0 + amount}, {1, y0}};
        }
        case FillMethod::Radial90: {
            // Corner, and the two edge directions from it (counter-clockwise first).
            const Vec2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float low[] = {0, -90, 180, 90};
            // Both directions cover the same quarter turn from opposite ends: at origin 0 a
            // clockwise fill starts at 90 degrees, the other at 0.
            float start = clockwise ? low[origin] + 90 : low[origin];
            return RadialFan(centres[origin], start, (clockwise ? -90.0f : 90.0f) * amount);
        }
        case FillMethod::Radial180: {
            const Vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float low[] = {0, -90, 180, 90};
            // At origin 1 a clockwise fill starts at 90 degrees; amount 0.5 ends it at 0, which
            // shows the top half.
            float start = clockwise ? low[origin] + 180 : low[origin];
            return RadialFan(centres[origin], start, (clockwise ? -180.0f : 180.0f) * amount);
        }
        case FillMethod::Radial360: {
            const float starts[] = {-90, 0, 90, 180};
            return RadialFan({0.5f, 0.5f}, starts[origin], (clockwise ? -360.0f : 360.0f) * amount);
        }
    }
    // A value outside the enum shows the whole square.
    return Square();
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", sprite);
    f("imageType", type);  // "type" names the component in files
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
}

}  // namespace engine
