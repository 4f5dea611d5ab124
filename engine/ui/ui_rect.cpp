/*
 * Computes a UI element's rectangle from its anchors, walking down from the topmost rectangle on
 * each request instead of caching a result. Each step passes its frame to the next, and under a
 * parent it also writes the Transform's position and lets enabled drivers act before and after.
 * Const getters therefore have side effects: mutable fields remember the last written position,
 * and a later difference counts as a move. Corner, screen and hit queries all build on the
 * resolved rectangle.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout_driver.h"

namespace engine {

namespace {

// Looks at the direct parent only, so an object without a UiRect in between ends the chain, and
// the rectangle below it is laid out as a top one.
const UiRect* ParentRect(const UiRect& rect) {
    const SceneObject* parent = rect.Owner().Parent();
    return parent ? parent->Get<UiRect>() : nullptr;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// A point is inside when it lies on the same side of all four edges, whichever way the corners
// wind; a point on an edge gives 0 and counts as inside. For the unit square (0,0), (0,1), (1,1),
// (1,0), the point (0.5,0.5) gives -0.5 four times, while (2,0.5) gives both -2 and 1 and is
// outside.
bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point) {
    bool anyPositive = false;
    bool anyNegative = false;
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = quad[i];
        Vec2 b = quad[(i + 1) % 4];
        float side = Cross(b - a, point - a);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
        area += Cross(a, b);
    }
    // A collapsed quad (zero size or zero scale) covers nothing.
    if (std::abs(area) < 1e-6f) return false;
    return !(anyPositive && anyNegative);
}

UiRect::Frame UiRect::ResolveUnder(const Frame& parent) const {
    // Drivers change this copy, so the designed fields survive whatever they decide.
    Placement p{anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    for (size_t i = 0; i < drivers_.size(); ++i) {
        if (UiLayoutDriver* driver = drivers_[i].Get(); driver && driver->Enabled())
            driver->DrivePlacement(*this, p, parent);
    }
    // Positions are relative to the parent's pivot. A parent 800 wide with pivot 0.5 starts at
    // -400; anchors 0 and 1 span -400 to 400, a sizeDelta of -20 gives width 780, and an own pivot
    // of 0.5 puts the reference at 0.
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 anchorLow = parentMin + p.anchorMin * parent.size;
    Vec2 anchorHigh = parentMin + p.anchorMax * parent.size;
    Vec2 size = (anchorHigh - anchorLow) + p.sizeDelta;
    Vec2 reference = anchorLow + (anchorHigh - anchorLow) * p.pivot;

    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    Vec2 localXY{local.x, local.y};
    // Before the first layout there is nothing to compare with, so the Transform's initial
    // position is overwritten and not taken as a move.
    if (synced_ && localXY != syncedLocal_) {
        // Counted from where the last step put the element, so that a move made after a resize
        // but before the next layout (from a Transform read before it) keeps its meaning.
        const Vec2 delta = localXY - syncedLocal_;
        TakeUpMove(delta);
        // The whole move goes into this step, whatever share the drivers kept, because
        // DrivePlacement has already run; otherwise the element would jump back from where it was
        // put.
        p.anchoredPosition += delta;
    }
    Vec2 wanted = reference + p.anchoredPosition;
    if (!synced_ || wanted != localXY) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    syncedLocal_ = wanted;
    synced_ = true;
    used_ = p;

    Frame frame{size, p.pivot};
    for (size_t i = 0; i < drivers_.size(); ++i) {
        if (UiLayoutDriver* driver = drivers_[i].Get(); driver && driver->Enabled())
            driver->AfterLayout(*this, frame, parent);
    }
    return frame;
}

void UiRect::TakeUpMove(Vec2 delta) const {
    // The drivers that decide the position keep their share (the last one first); the rest moves
    // the designed anchoredPosition.
    for (size_t i = drivers_.size(); i-- > 0;) {
        if (UiLayoutDriver* driver = drivers_[i].Get(); driver && driver->Enabled())
            delta = driver->TakeMove(delta);
    }
    anchoredPosition_ += delta;
}

// Calls no drivers and does not write the element's own position, so the used values are simply
// the designed ones.
UiRect::Frame UiRect::ResolveTop() const {
    used_ = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    if (const Canvas* canvas = Owner().Get<Canvas>(); canvas && canvas->IsRootCanvas()) {
        canvas->UpdatePlacement();
        return {canvas->CanvasSize(), pivot_};
    }
    return {sizeDelta_, pivot_};
}

UiRect::Frame UiRect::Resolve() const {
    // Top-down from the highest rectangle of the chain, each step against its parent's frame.
    const UiRect* chain[64];
    // Filled from this element upward: the last entry is the top, and the layout loop runs
    // backwards to reach this element last.
    int count = 0;
    for (const UiRect* r = this; r; r = ParentRect(*r)) {
        if (count == 64) break;  // deeper trees lay out their upper part as free-standing
        chain[count++] = r;
    }
    Frame frame = chain[count - 1]->ResolveTop();
    for (int i = count - 2; i >= 0; --i)
        frame = chain[i]->ResolveUnder(frame);
    return frame;
}

UiRect::Placement UiRect::UsedPlacement() const {
    Resolve();
    return used_;
}

void UiRect::AddDriver(UiLayoutDriver& driver) {
    for (const Ref<UiLayoutDriver>& listed : drivers_) {
        if (listed.Get() == &driver) return;
    }
    drivers_.emplace_back(&driver);
}

void UiRect::RemoveDriver(const UiLayoutDriver& driver) {
    // Also drops entries whose driver no longer exists.
    std::erase_if(drivers_,
                  [&](const Ref<UiLayoutDriver>& listed) { return !listed || listed.Get() == &driver; });
}

Vec2 UiRect::AnchoredPosition() const {
    Resolve();
    return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(Vec2 position) {
    Resolve();  // take up any earlier move of the Transform first, so this value wins
    anchoredPosition_ = position;
    Resolve();
}

// Inverts the size formula of ResolveUnder with the designed anchors: anchors 0 and 1 in a parent
// 800 wide and a wanted width of 700 give a sizeDelta of -100. Without a parent rectangle
// sizeDelta is the size itself. A root canvas ignores the call, since its size comes from the
// canvas.
void UiRect::SetSize(Vec2 size) {
    const UiRect* parent = ParentRect(*this);
    Vec2 parentSize = parent ? parent->Size() : Vec2{0, 0};
    if (!parent) {
        if (const Canvas* canvas = Owner().Get<Canvas>(); canvas && canvas->IsRootCanvas()) return;
    }
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize;
}

Vec2 UiRect::Size() const {
    return Resolve().size;
}

engine::Rect UiRect::LocalRect() const {
    Frame frame = Resolve();
    Vec2 min = -frame.pivot * frame.size;
    return {min.x, min.y, frame.size.x, frame.size.y};
}

engine::Rect UiRect::Rect() const {
    // Must come before the position is read, because resolving may move the Transform.
    engine::Rect local = LocalRect();
    Vec3 position = GetTransform().LocalPosition();
    return {local.x + position.x, local.y + position.y, local.width, local.height};
}

std::array<Vec3, 4> UiRect::GetWorldCorners() const {
    engine::Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

std::optional<std::array<Vec2, 4>> UiRect::ScreenCorners() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return std::nullopt;
    std::array<Vec3, 4> world = GetWorldCorners();
    std::array<Vec2, 4> screen;
    for (int i = 0; i < 4; ++i) {
        std::optional<Vec2> pixel = canvas->WorldToScreen(world[i]);
        // One corner without a pixel discards the whole quad, so callers never get a partial one.
        if (!pixel) return std::nullopt;
        screen[i] = *pixel;
    }
    return screen;
}

engine::Rect UiRect::ScreenRect() const {
    auto corners = ScreenCorners();
    if (!corners) return {};
    Vec2 low = (*corners)[0];
    Vec2 high = low;
    for (const Vec2& c : *corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiRect::ContainsScreenPoint(Vec2 pixel) const {
    auto corners = ScreenCorners();
    return corners && QuadContains(*corners, pixel);
}

bool UiRect::SetScreenPosition(Vec2 pixel) {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    Resolve();  // places the canvas and takes up earlier moves before this one
    std::optional<Vec3> world = canvas->ScreenToCanvasPlane(pixel);
    if (!world) return false;
    Transform& t = GetTransform();
    Vec3 local = t.Parent() ? t.Parent()->InverseTransformPoint(*world) : *world;
    t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
    // Turns the position just written into anchoredPosition, or into the drivers' shares, right
    // away.
    Resolve();
    return true;
}

Canvas* UiRect::GetCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        // Keeps climbing after a match, so with nested canvases the outermost one wins.
        if (Canvas* canvas = o->Get<Canvas>()) found = canvas;
    }
    return found;
}

void UiRect::Reflect(Fields& f) {
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("pivot", pivot_);
    f("anchoredPosition", anchoredPosition_);
    f("sizeDelta", sizeDelta_);
}

std::optional<Vec2> ScreenCenterOf(const SceneObject& object) {
    if (!object.IsActiveInScene()) return std::nullopt;
    const UiRect* rect = object.Get<UiRect>();
    if (!rect) return std::nullopt;
    auto corners = rect->ScreenCorners();
    if (!corners) return std::nullopt;
    // The average of the corners is the rectangle's middle, wherever its pivot lies.
    return ((*corners)[0] + (*corners)[1] + (*corners)[2] + (*corners)[3]) * 0.25f;
}

}  // namespace engine
