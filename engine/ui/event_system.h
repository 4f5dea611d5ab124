#pragma once
// EventSystem: routes the pointer to the UI. In phase 1 of every frame, after Input has fixed
// the frame's state, each pointer (the mouse, and every touch on its own) is hit-tested against
// the UI; the press, release, click and drag go to the topmost hit element's receivers.
//
// Topmost is the last drawn: canvases in draw order, then scene order inside a canvas (later
// siblings on top). Only graphics with raycastTarget count; inactive objects, disabled
// graphics, content outside its masks and content under a CanvasGroup that does not block
// raycasts are not hit. The topmost hit decides alone: an element below it gets nothing, even
// when the hit element has no receiver.
//
// Each event goes to the first object, from the hit element's object up through its ancestors,
// with an active and enabled receiver: down and up to the object that took the press (the up
// wherever the pointer is released), click when the release hits the same object.

#include <vector>

#include "engine/core/ref.h"
#include "engine/loop/world_module.h"
#include "engine/math/types.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;
class Graphic;
class Input;
class SceneObject;
class World;

class EventSystem : public WorldModule {
public:
    /// Pixels a pressed pointer moves before a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    /// The event system of the current world; one is added (after the Input module, which is
    /// added first when missing) on the first call in a world without one.
    static EventSystem& Get();
    /// The event system of the current world, or null when it has none.
    static EventSystem* Find();

    void OnFrameStart(World& world) override;

    /// Whether a hit-testable UI element is under the primary pointer (the first finger down,
    /// else the mouse).
    bool IsPointerOverUi() const;
    /// The same for the mouse (kMousePointerId) or the finger with that id (false when that
    /// finger is not down).
    bool IsPointerOverUi(int pointerId) const;
    /// Every graphic hit at a pixel, topmost first. For use at once: do not keep the pointers.
    std::vector<Graphic*> ElementsUnderPointer(Vec2 pixel) const;
    /// The graphics of one canvas's tree hit at a pixel, topmost first.
    std::vector<Graphic*> ElementsUnderPointer(Vec2 pixel, Canvas& canvas) const;
    /// ElementsUnderPointer at the primary pointer.
    std::vector<Graphic*> ElementsUnderPointer() const;

    /// The object that took the last press (the element "selected" by the pointer), or null.
    SceneObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object) { selected_ = object; }

private:
    struct PointerState {
        int pointerId = kMousePointerId;
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragTarget;
        bool dragging = false;
    };

    void Press(int pointerId, Vec2 position);
    void Move(int pointerId, Vec2 position);
    void Release(int pointerId, Vec2 position, bool canceled);
    void UpdateHover(const Input& input);
    PointerState* FindPointer(int pointerId);
    Graphic* TopmostAt(Vec2 pixel) const;

    std::vector<PointerState> pointers_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> hovered_;
    Vec2 hoverPosition_{0, 0};
    bool hoverKnown_ = false;
    bool hovering_ = false;
};

}  // namespace engine
