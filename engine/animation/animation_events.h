#pragma once
// AnimationEvents: the public handlers that clip events may call, registered by name per
// component class. A clip event calls every component of the animated object whose class (or a
// base class) registered a handler under the event's function name.
//
//     AnimationEvents::Register<Terrorist>("RemoveParachute", &Terrorist::RemoveParachute);

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class SceneObject;

class AnimationEvents {
public:
    /// Handlers take nothing, or the event's float, int or string parameter.
    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name, void (T::*method)()) {
        Add<T>(std::move(name), [method](T& target, const ClipEvent&) { (target.*method)(); });
    }
    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name, void (T::*method)(float)) {
        Add<T>(std::move(name),
               [method](T& target, const ClipEvent& e) { (target.*method)(e.floatParameter); });
    }
    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name, void (T::*method)(int)) {
        Add<T>(std::move(name),
               [method](T& target, const ClipEvent& e) { (target.*method)(e.intParameter); });
    }
    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name, void (T::*method)(std::string)) {
        Add<T>(std::move(name),
               [method](T& target, const ClipEvent& e) { (target.*method)(e.stringParameter); });
    }
    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add<T>(std::move(name),
               [method](T& target, const ClipEvent& e) { (target.*method)(e.stringParameter); });
    }

    /// Calls the event's handlers on the object's components in their order; returns how many
    /// were called. A handler may destroy the object or change its animation.
    static int Dispatch(SceneObject& object, const ClipEvent& event);
    /// True when some class registered a handler under `name`.
    static bool IsRegistered(std::string_view name);

private:
    struct Handler {
        std::type_index type;
        Component* (*cast)(Component&);
        std::function<void(Component&, const ClipEvent&)> call;
    };

    template <class T, class F>
    static void Add(std::string name, F invoke) {
        Handler handler{typeid(T), [](Component& c) -> Component* { return dynamic_cast<T*>(&c); },
                        [invoke](Component& c, const ClipEvent& e) { invoke(static_cast<T&>(c), e); }};
        AddHandler(std::move(name), std::move(handler));
    }
    static void AddHandler(std::string name, Handler handler);
    /// Handlers are type information, like the component registry: one table for the process.
    static std::vector<Handler>* FindHandlers(std::string_view name);
};

}  // namespace engine
