/*
 * Turns the frame's mouse and touch state into calls on receiver components. A hit test collects
 * graphics in draw order and reverses them, and the owner of the topmost one starts an upward
 * search for a receiver. OnFrameStart drives Press, Move and Release, which share one PointerState
 * per pressed pointer in pointers_, and then UpdateHover, which follows the mouse alone. Receivers
 * run game code that may call back in here, so each step updates its own bookkeeping before it
 * sends events.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_receiver.h"
#include "engine/ui/drag_receiver.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hover_receiver.h"
#include "engine/ui/pointer_down_receiver.h"
#include "engine/ui/pointer_up_receiver.h"
#include "engine/ui/ui_tree_walker.h"

namespace engine {

namespace {

class HitCollector : public UiTreeWalker {
public:
    explicit HitCollector(Vec2 pixel) : pixel_(pixel) {}
    std::vector<Graphic*> hits;  // in draw order, bottom first

protected:
    void VisitGraphic(const UiVisit& visit) override {
        if (!visit.graphic->raycastTarget || !visit.blocksRaycasts) return;
        if (visit.Contains(pixel_)) hits.push_back(visit.graphic);
    }

private:
    Vec2 pixel_;
};

// Only a Behaviour is asked for its enabled state; any other component counts as live while its
// object is active in the scene.
bool IsLive(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour ? behaviour->IsActiveAndEnabled() : component.Owner().IsActiveInScene();
}

template <class R>
bool HasReceiver(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        // The cast goes sideways from Component to an interface such as ClickReceiver, and gives
        // null when the component does not implement it.
        if (dynamic_cast<R*>(component.get()) && IsLive(*component)) return true;
    }
    return false;
}

// The first object from `start` up with a live receiver of kind R.
template <class R>
SceneObject* FindUpwards(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        if (o->IsActiveInScene() && HasReceiver<R>(*o)) return o;
    }
    return nullptr;
}

// The first object from `start` up that takes presses: one with a down, up or click receiver.
SceneObject* FindPressTarget(SceneObject* start) {
    // Stops at the nearest object with any of the three kinds, so an object that only handles
    // pointer down still hides a click receiver further up.
    for (SceneObject* o = start; o; o = o->Parent()) {
        if (!o->IsActiveInScene()) continue;
        if (HasReceiver<PointerDownReceiver>(*o) || HasReceiver<PointerUpReceiver>(*o) ||
            HasReceiver<ClickReceiver>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls `send` on each live receiver of kind R on the object; the object may change meanwhile.
template <class R, class F>
void SendTo(SceneObject* object, F send) {
    if (!object) return;
    Ref<SceneObject> keep(object);
    // The receivers are collected before the first call, because a handler may add or remove
    // components and so disturb a loop over Components(). Each one is checked again just before
    // its own call, so a receiver disabled by an earlier one is skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->Components()) {
        if (dynamic_cast<R*>(component.get())) receivers.emplace_back(component.get());
    }
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (!keep || !component || !IsLive(*component)) continue;
        send(*dynamic_cast<R*>(component));
    }
}

World* CurrentWorld() {
    return World::TryCurrent();
}

}  // namespace

EventSystem& EventSystem::Get() {
    World& world = World::Current();
    if (auto* system = world.FindModule<EventSystem>()) return *system;
    Input::Get();
    return world.AddModule<EventSystem>();
}

EventSystem* EventSystem::Find() {
    World* world = World::TryCurrent();
    return world ? world->FindModule<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::ElementsUnderPointer(Vec2 pixel) const {
    World* world = CurrentWorld();
    if (!world) return {};
    HitCollector collector(pixel);
    collector.Walk(*world);
    // The walk yields the bottom graphic first; reversing puts the topmost at the front, where
    // TopmostAt takes it.
    std::reverse(collector.hits.begin(), collector.hits.end());
    return collector.hits;
}

std::vector<Graphic*> EventSystem::ElementsUnderPointer(Vec2 pixel, Canvas& canvas) const {
    HitCollector collector(pixel);
    if (canvas.IsActiveAndEnabled()) collector.WalkCanvas(canvas);
    std::reverse(collector.hits.begin(), collector.hits.end());
    return collector.hits;
}

std::vector<Graphic*> EventSystem::ElementsUnderPointer() const {
    World* world = CurrentWorld();
    Input* input = world ? world->FindModule<Input>() : nullptr;
    if (!input) return {};
    return ElementsUnderPointer(input->PointerPosition());
}

Graphic* EventSystem::TopmostAt(Vec2 pixel) const {
    std::vector<Graphic*> hits = ElementsUnderPointer(pixel);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUi() const {
    World* world = CurrentWorld();
    Input* input = world ? world->FindModule<Input>() : nullptr;
    if (!input) return false;
    // With no finger down and no mouse, the pointer position belongs to no device and must not
    // count as a hit.
    if (input->TouchCount() == 0 && !input->MousePresent()) return false;
    return TopmostAt(input->PointerPosition()) != nullptr;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    World* world = CurrentWorld();
    Input* input = world ? world->FindModule<Input>() : nullptr;
    if (!input) return false;
    if (pointerId == kMousePointerId) return TopmostAt(input->MousePosition()) != nullptr;
    const Touch* touch = input->FindTouch(pointerId);
    return touch && TopmostAt(touch->position) != nullptr;
}

EventSystem::PointerState* EventSystem::FindPointer(int pointerId) {
    for (PointerState& state : pointers_) {
        if (state.pointerId == pointerId) return &state;
    }
    return nullptr;
}

void EventSystem::OnFrameStart(World& world) {
    Input* input = world.FindModule<Input>();
    if (!input) return;

    if (input->GetMouseButtonDown(0)) {
        Press(kMousePointerId, input->MousePosition());
    } else if (input->GetMouseButton(0)) {
        Move(kMousePointerId, input->MousePosition());
    } else if (input->GetMouseButtonUp(0)) {
        Release(kMousePointerId, input->MousePosition(), false);
    }

    // A copy: handlers run game code, and the loop must not depend on what that code touches.
    const std::vector<Touch> touches = input->Touches();
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Release(touch.fingerId, touch.position, false);
                break;
            case TouchPhase::Canceled:
                Release(touch.fingerId, touch.position, true);
                break;
        }
    }

    UpdateHover(*input);
}

void EventSystem::Press(int pointerId, Vec2 position) {
    // Keeps at most one state per pointer id. The leftover press is closed as canceled, so its
    // receivers still get their up and end-drag events but no click.
    if (FindPointer(pointerId)) Release(pointerId, position, true);  // a lost release

    Graphic* top = TopmostAt(position);
    SceneObject* hitObject = top ? &top->Owner() : nullptr;
    PointerState state;
    state.pointerId = pointerId;
    state.pressPosition = position;
    state.lastPosition = position;
    // Press and drag targets are searched separately and may differ: on a button inside a
    // draggable panel, the button takes the press and the panel takes the drag.
    state.pressed = FindPressTarget(hitObject);
    state.dragTarget = FindUpwards<DragReceiver>(hitObject);
    // A press that finds no press target clears the selection.
    selected_ = state.pressed;
    SceneObject* pressed = state.pressed.Get();
    pointers_.push_back(state);

    PointerEvent event{pointerId, position, {0, 0}, position, top};
    SendTo<PointerDownReceiver>(pressed, [&](PointerDownReceiver& r) { r.OnPointerDown(event); });
}

void EventSystem::Move(int pointerId, Vec2 position) {
    PointerState* state = FindPointer(pointerId);
    // A pointer that was never pressed has no state, so its movement sends nothing.
    if (!state || position == state->lastPosition) return;
    PointerEvent event{pointerId, position, position - state->lastPosition, state->pressPosition, nullptr};
    // Updated before the threshold check, so a delta covers one step and not the whole way from
    // the press: with positions 0, 6 and 12 the drag begins at 12 with a delta of 6.
    state->lastPosition = position;
    SceneObject* target = state->dragTarget.Get();
    if (!target) return;
    // Distance is taken from the press position, so slow movement adds up over frames. Once
    // dragging is set it stays set, even if the pointer returns to where it started.
    bool begin = !state->dragging && Distance(position, state->pressPosition) >= kDragThreshold;
    if (begin) state->dragging = true;
    if (!state->dragging) return;
    // Handlers may press or release other pointers; `state` is not used after this point.
    if (begin) SendTo<DragReceiver>(target, [&](DragReceiver& r) { r.OnBeginDrag(event); });
    SendTo<DragReceiver>(target, [&](DragReceiver& r) { r.OnDrag(event); });
}

void EventSystem::Release(int pointerId, Vec2 position, bool canceled) {
    PointerState* found = FindPointer(pointerId);
    if (!found) return;
    // The state is copied and its entry erased before any handler runs: a handler that presses a
    // pointer could move the vector's elements, and a nested release of this pointer then finds
    // nothing to send twice.
    PointerState state = *found;
    std::erase_if(pointers_, [&](const PointerState& s) { return s.pointerId == pointerId; });

    Graphic* top = TopmostAt(position);
    PointerEvent event{pointerId, position, position - state.lastPosition, state.pressPosition, top};
    SceneObject* pressed = state.pressed.Get();
    // Press targets are compared, not graphics: going down on a button's label and up on its
    // background still clicks, since both lead up to the same button. The answer is fixed before
    // OnPointerUp runs, so that handler cannot change it by moving the UI.
    bool click = !canceled && pressed && top && FindPressTarget(&top->Owner()) == pressed;

    SendTo<PointerUpReceiver>(pressed, [&](PointerUpReceiver& r) { r.OnPointerUp(event); });
    // The up handler may have destroyed the object, so the reference is tested again.
    if (click && state.pressed) {
        SendTo<ClickReceiver>(state.pressed.Get(), [&](ClickReceiver& r) { r.OnClick(event); });
    }
    // Dragging does not rule out a click: a drag released over the pressed object sends OnClick
    // first and then OnEndDrag.
    if (state.dragging) {
        SendTo<DragReceiver>(state.dragTarget.Get(), [&](DragReceiver& r) { r.OnEndDrag(event); });
    }
}

void EventSystem::UpdateHover(const Input& input) {
    SceneObject* target = nullptr;
    const Vec2 position = input.MousePosition();
    if (input.MousePresent() && input.TouchCount() == 0) {
        // The walk runs only when something that can change the answer happened.
        bool moved = !hoverKnown_ || position != hoverPosition_;
        // A press or release can open or close UI under a resting mouse, so it forces a new hit
        // test even without movement.
        bool buttons = input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0);
        // A null hovered_ can mean that nothing was hovered or that the object is gone; hovering_
        // tells the two apart.
        bool lost = hovering_ && (!hovered_ || !hovered_->IsActiveInScene());
        if (!moved && !buttons && !lost) return;
        Graphic* top = TopmostAt(position);
        target = FindUpwards<HoverReceiver>(top ? &top->Owner() : nullptr);
        hoverKnown_ = true;
        hoverPosition_ = position;
    } else {
        // Without a mouse, or while a finger is down, the target stays null, so a hovered object
        // gets its exit. Forgetting the position forces a fresh hit test once the mouse counts
        // again.
        hoverKnown_ = false;
    }
    if (hovering_ && target == hovered_.Get()) return;
    if (!hovering_ && !target) return;
    PointerEvent event{kMousePointerId, position, {0, 0}, position, nullptr};
    // Keeps the previous object for the exit event, since hovered_ is overwritten before that
    // event is sent.
    Ref<SceneObject> old = hovered_;
    hovered_ = target;
    hovering_ = target != nullptr;
    SendTo<HoverReceiver>(old.Get(), [&](HoverReceiver& r) { r.OnPointerExit(event); });
    SendTo<HoverReceiver>(target, [&](HoverReceiver& r) { r.OnPointerEnter(event); });
}

}  // namespace engine
