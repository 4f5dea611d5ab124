/*
 * Walks canvas trees depth-first, laying out each rectangle under its parent's frame and reporting
 * graphics and masks to the derived class. Frame, alpha and raycast blocking travel down as
 * arguments, so siblings do not affect each other. The masks around the current element live in
 * one shared stack, pushed before a mask's children and popped after them. Each UiVisit points at
 * that live stack, so its masks are right only during the callback.
 */
#include "engine/ui/ui_tree_walker.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine {

bool UiVisit::Contains(Vec2 pixel) const {
    if (!onScreen || !QuadContains(screenCorners, pixel)) return false;
    if (masks) {
        for (const auto& quad : *masks) {
            // A collapsed mask quad contains no point, so content under an unseen mask cannot be
            // hit.
            if (!QuadContains(quad, pixel)) return false;
        }
    }
    return true;
}

void UiTreeWalker::Walk(World& world) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder(world))
        WalkCanvas(*canvas);
}

void UiTreeWalker::WalkCanvas(Canvas& canvas) {
    canvas_ = &canvas;
    masks_.clear();
    // The null frame makes the first rectangle resolve its own chain, which also places a root
    // canvas. The fresh Inherited starts at alpha 1 with raycasts blocked.
    VisitObject(canvas.Owner(), nullptr, Inherited{});
    canvas_ = nullptr;
}

void UiTreeWalker::VisitObject(SceneObject& object, const UiRect::Frame* parentFrame, Inherited inherited) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.IsActiveInScene()) return;
    if (const Canvas* nested = object.Get<Canvas>(); nested && !nested->Enabled()) return;

    UiVisit visit;
    visit.canvas = canvas_;
    visit.object = &object;
    // Taken before this object's own mask is pushed, so the mask's shape counts as outside itself.
    visit.maskDepth = static_cast<int>(masks_.size());
    visit.masks = &masks_;

    UiRect::Frame frame;
    const UiRect* rect = object.Get<UiRect>();
    if (rect) {
        // Without a parent frame (the walk's start, or a parent without a rectangle) the element
        // lays out its own chain.
        frame = parentFrame ? rect->ResolveUnder(*parentFrame) : rect->Resolve();
        Vec2 min = -frame.pivot * frame.size;
        Vec2 max = min + frame.size;
        const Transform& t = object.GetTransform();
        visit.worldCorners = {t.TransformPoint({min.x, min.y, 0}), t.TransformPoint({min.x, max.y, 0}),
                              t.TransformPoint({max.x, max.y, 0}), t.TransformPoint({max.x, min.y, 0})};
        visit.onScreen = true;
        for (int i = 0; i < 4; ++i) {
            std::optional<Vec2> pixel = canvas_->WorldToScreen(visit.worldCorners[i]);
            if (!pixel) {
                // One unprojectable corner is enough to put the element off screen; the remaining
                // screen corners stay unset.
                visit.onScreen = false;
                break;
            }
            visit.screenCorners[i] = *pixel;
        }
    }

    for (const CanvasGroup* group : object.GetAll<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        // Groups multiply down the tree: 0.5 on a parent and 0.5 here give 0.25. This runs before
        // the graphics are visited, so a group also affects graphics on its own object.
        inherited.alpha *= group->alpha;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    visit.alpha = inherited.alpha;
    visit.blocksRaycasts = inherited.blocksRaycasts;

    Mask* mask = object.Get<Mask>();
    if (mask && (!mask->IsActiveAndEnabled() || !rect)) mask = nullptr;

    Graphic* firstGraphic = nullptr;
    if (rect) {
        for (Graphic* graphic : object.GetAll<Graphic>()) {
            if (!graphic->IsActiveAndEnabled()) continue;
            if (!firstGraphic) firstGraphic = graphic;
            visit.graphic = graphic;
            // The first enabled graphic becomes the mask's shape. Further graphics on the object
            // are reported before BeginMask and so are not clipped by it.
            visit.isMaskGraphic = mask && graphic == firstGraphic;
            VisitGraphic(visit);
        }
    }

    if (mask) {
        // The loop above leaves the last graphic in the visit, so the shape has to be set again.
        visit.graphic = firstGraphic;
        visit.isMaskGraphic = firstGraphic != nullptr;
        BeginMask(visit, *mask);
        // A mask that no camera sees clips everything inside it.
        masks_.push_back(visit.onScreen ? visit.screenCorners : std::array<Vec2, 4>{});
    }
    // Children of an object without a rectangle get null and resolve their own chain.
    const UiRect::Frame* childFrame = rect ? &frame : nullptr;
    // Index access keeps the walk defined even if a visitor changes the tree.
    for (int i = 0; i < object.ChildCount(); ++i) {
        VisitObject(object.Child(i), childFrame, inherited);
    }
    if (mask) {
        masks_.pop_back();
        // After the pop the depth equals the one BeginMask reported, so both ends of the bracket
        // carry the same value.
        visit.maskDepth = static_cast<int>(masks_.size());
        EndMask(visit, *mask);
    }
}

}  // namespace engine
