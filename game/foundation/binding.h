#pragma once
// Binding: a stored object name paired with the reference it resolves to, so a layout can be
// kept as names and resolved again in another scene or after a rebuild. The typed bindings
// (GameObjectString, ButtonString, ...) derive from it.
//
// A binding announces itself to a Binding::Walker that reflects over it (instead of listing its
// fields), which is how DataTypes finds the bindings among a component's fields.

#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace sniper {

class Binding {
public:
    /// A field visitor that wants to be handed the bindings it meets.
    class Walker : public engine::Fields {
    public:
        virtual void OnBinding(Binding& binding) = 0;
    };

    /// The stored name.
    std::string m_nameOfObject;

    virtual ~Binding() = default;

    /// The binding's class name ("ButtonString").
    virtual std::string_view KindName() const = 0;
    /// The bound reference's scene object (the component's object), or null.
    virtual engine::SceneObject* BoundObject() const = 0;

    /// Stores the bound object's name; without one keeps the stored name.
    void SaveName() {
        if (engine::SceneObject* object = BoundObject()) m_nameOfObject = object->Name();
    }
    /// With a stored name: CollectorScript::InitProperty on the value.
    virtual void LoadByName() = 0;
    /// With a stored name: InitPropertyWhereRootIs on the value.
    virtual void LoadByRootChildName(std::string_view rootName) = 0;
    /// With a stored name: InitPropertyWhereAnyParentIs on the value.
    virtual void LoadByParentChildName(std::string_view parentName) = 0;

protected:
    Binding() = default;
    Binding(const Binding&) = default;
    Binding& operator=(const Binding&) = default;

    /// True when `fields` is a walker (which has then been handed this binding).
    bool Announce(engine::Fields& fields) {
        auto* walker = dynamic_cast<Walker*>(&fields);
        if (walker) walker->OnBinding(*this);
        return walker != nullptr;
    }
};

}  // namespace sniper
