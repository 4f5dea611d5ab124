/*
 * Looks up m_nameOfObject through the collector and keeps the result in Value, from which
 * BoundObject derives the scene object. The three loads share the same guards and differ only in
 * how the search is narrowed. BoundObject gives null while Value refers to nothing.
 */
#pragma once
// ObjectBinding<T>: a Binding whose value is a reference to a scene object (T = SceneObject) or
// to a component of kind T, resolved through the running scene's CollectorScript.

#include <string_view>
#include <type_traits>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/foundation/binding.h"
#include "game/foundation/collector_script.h"

namespace sniper {

template <class T>
class ObjectBinding : public Binding {
public:
    engine::Ref<T> Value;

    engine::SceneObject* BoundObject() const override {
        T* value = Value.Get();
        if (!value) return nullptr;
        // The choice is made at compile time, so T = SceneObject needs no Owner(), and a component
        // yields the object it sits on.
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return value;
        } else {
            return &value->Owner();
        }
    }
    void LoadByName() override {
        // Returning here keeps the current Value instead of clearing it, so a binding without a
        // name can still hold a reference.
        if (m_nameOfObject.empty()) return;
        if (CollectorScript* collector = CollectorScript::Instance())
            collector->InitProperty(Value, m_nameOfObject);
    }
    void LoadByRootChildName(std::string_view rootName) override {
        if (m_nameOfObject.empty()) return;
        if (CollectorScript* collector = CollectorScript::Instance()) {
            collector->InitPropertyWhereRootIs(Value, m_nameOfObject, rootName);
        }
    }
    void LoadByParentChildName(std::string_view parentName) override {
        if (m_nameOfObject.empty()) return;
        if (CollectorScript* collector = CollectorScript::Instance()) {
            collector->InitPropertyWhereAnyParentIs(Value, m_nameOfObject, parentName);
        }
    }

    void Reflect(engine::Fields& f) {
        if (Announce(f)) return;
        f("m_nameOfObject", m_nameOfObject);
        f("Value", Value);
    }
};

}  // namespace sniper
