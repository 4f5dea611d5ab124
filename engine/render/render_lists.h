#pragma once
// RenderLists: the cameras and renderers of one world that are active and enabled, in the order
// they were activated. Cameras and renderers add themselves when activated and remove themselves
// when deactivated, so the lists exist with or without a render module.

#include <algorithm>
#include <vector>

#include "engine/core/active_list.h"
#include "engine/loop/world.h"

namespace engine {

class Camera;
class Renderer;

struct RenderLists {
    std::vector<Camera*> cameras;

    /// Active, enabled renderers in activation order.
    ActiveList<Renderer> renderers;

    /// The lists of `world`, or null without a world.
    static RenderLists* Of(World* world) { return world ? &world->Statics<RenderLists>() : nullptr; }

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace engine
