#pragma once
// MonoString: a binding to any behaviour component by its object's name. Value<T>() gives the
// stored component when it is a T.

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/foundation/binding.h"

namespace sniper {

class MonoString : public Binding {
public:
    engine::Ref<engine::Behaviour> m_value;

    std::string_view KindName() const override { return "MonoString"; }
    engine::SceneObject* BoundObject() const override;

    /// The stored component if it is a T, else null.
    template <class T>
    T* Value() const {
        return dynamic_cast<T*>(m_value.Get());
    }

    void LoadByName() override;
    void LoadByRootChildName(std::string_view rootName) override;
    void LoadByParentChildName(std::string_view parentName) override;

    void Reflect(engine::Fields& f);
};

}  // namespace sniper
