#pragma once
// UIRaycaster: whether UI elements of one canvas lie under the pointer, optionally ignoring
// elements by their scene object's name. The canvas and the event system are stored once
// (InitRaycasters) or looked up on first use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Canvas;
class EventSystem;
}  // namespace engine

namespace sniper {

class UIRaycaster {
public:
    /// Stores the canvas whose elements are tested and the event system that tests them.
    static void InitRaycasters(engine::Canvas* gr, engine::EventSystem* es);

    /// True when any element of the canvas is under the pointer.
    static bool IsRaycastedUI();
    /// True when an element not named `skip` is under the pointer.
    static bool IsRaycastedUI(std::string_view skip);
    /// True when an element named none of `skips` is under the pointer (empty: any element).
    static bool IsRaycastedUI(std::span<const std::string> skips);
    static bool IsRaycastedUI(const std::vector<std::string>& skips) {
        return IsRaycastedUI(std::span<const std::string>(skips));
    }

private:
    struct State {
        engine::Ref<engine::Canvas> _raycaster;
        engine::EventSystem* _eventSystem = nullptr;  // a module of the same world
    };
    static State& Statics();
    /// Fills what is missing; false (with an error) when something cannot be found.
    static bool EnsureReady();
};

}  // namespace sniper
