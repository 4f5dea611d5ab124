/*
 * Answers whether the pointer is over UI by asking the event system for the elements of one canvas
 * and filtering them by object name. The other overloads funnel into the span version, which calls
 * EnsureReady() before it touches the shared state. That state belongs to the current world, so a
 * new world starts with nothing stored.
 */
#include "game/ui/ui_raycaster.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace sniper {

UIRaycaster::State& UIRaycaster::Statics() {
    return engine::World::Current().Statics<State>();
}

void UIRaycaster::InitRaycasters(engine::Canvas* gr, engine::EventSystem* es) {
    State& state = Statics();
    state._raycaster = gr;
    state._eventSystem = es;
}

// Looks up only what is missing, so objects given to InitRaycasters() take precedence.
bool UIRaycaster::EnsureReady() {
    State& state = Statics();
    if (!state._raycaster) state._raycaster = engine::World::Current().GetScene().FindFirst<engine::Canvas>();
    if (!state._eventSystem) state._eventSystem = engine::EventSystem::Find();
    if (!state._raycaster) {
        engine::Log::Error("Cant find any graphic raycaster");
        return false;
    }
    if (!state._eventSystem) {
        engine::Log::Error("Cant find any event system");
        return false;
    }
    return true;
}

bool UIRaycaster::IsRaycastedUI() {
    return IsRaycastedUI(std::span<const std::string>{});
}

bool UIRaycaster::IsRaycastedUI(std::string_view skip) {
    // The span below points at this local string, which must outlive the call.
    const std::string name(skip);
    return IsRaycastedUI(std::span<const std::string>(&name, 1));
}

bool UIRaycaster::IsRaycastedUI(std::span<const std::string> skips) {
    // A failed lookup counts as no UI under the pointer.
    if (!EnsureReady()) return false;
    State& state = Statics();
    const engine::Vec2 pointer = engine::Input::Get().PointerPosition();
    for (const engine::Graphic* hit : state._eventSystem->ElementsUnderPointer(pointer, *state._raycaster)) {
        const std::string& name = hit->Owner().Name();
        // One element outside the list is enough: with "Fade" skipped, hits on "Fade" and "Shop"
        // give true, and "Fade" alone gives false.
        if (std::find(skips.begin(), skips.end(), name) == skips.end()) return true;
    }
    return false;
}

}  // namespace sniper
