#include "engine/animation/animation_events.h"

#include <map>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

template <class H>
std::map<std::string, std::vector<H>, std::less<>>& Table() {
    static std::map<std::string, std::vector<H>, std::less<>> table;
    return table;
}

}  // namespace

std::vector<AnimationEvents::Handler>* AnimationEvents::FindHandlers(std::string_view name) {
    auto& table = Table<Handler>();
    auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

void AnimationEvents::AddHandler(std::string name, Handler handler) {
    auto& handlers = Table<Handler>()[std::move(name)];
    for (auto& existing : handlers) {
        if (existing.type == handler.type) {
            existing = std::move(handler);
            return;
        }
    }
    handlers.push_back(std::move(handler));
}

bool AnimationEvents::IsRegistered(std::string_view name) {
    return FindHandlers(name) != nullptr;
}

int AnimationEvents::Dispatch(SceneObject& object, const ClipEvent& event) {
    std::vector<Handler>* handlers = FindHandlers(event.function);
    if (!handlers) return 0;
    // Handlers may add or destroy components; walk a snapshot and skip the dead.
    std::vector<Ref<Component>> targets;
    targets.reserve(object.Components().size());
    for (const auto& component : object.Components())
        targets.emplace_back(component.get());
    int called = 0;
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (!component) continue;
        // A class that derives from two registered classes gets one call, from the first.
        for (size_t i = 0; i < handlers->size(); ++i) {
            if (!(*handlers)[i].cast(*component)) continue;
            auto call = (*handlers)[i].call;  // the call may register more handlers
            call(*component, event);
            ++called;
            break;
        }
    }
    return called;
}

}  // namespace engine
