/*
 * Fills m_value through the CollectorScript, looking up m_nameOfObject alone or narrowed by a root
 * or parent name. BoundObject then reads that reference to reach the component's owner.
 */
#include "game/foundation/mono_string.h"

#include "game/foundation/collector_script.h"

namespace sniper {

engine::SceneObject* MonoString::BoundObject() const {
    engine::Behaviour* value = m_value.Get();
    return value ? &value->Owner() : nullptr;
}

void MonoString::LoadByName() {
    // An empty name, or no collector, leaves m_value as it was, so a reference already stored
    // survives the call.
    if (m_nameOfObject.empty()) return;
    if (CollectorScript* collector = CollectorScript::Instance())
        collector->InitProperty(m_value, m_nameOfObject);
}

void MonoString::LoadByRootChildName(std::string_view rootName) {
    if (m_nameOfObject.empty()) return;
    if (CollectorScript* collector = CollectorScript::Instance()) {
        collector->InitPropertyWhereRootIs(m_value, m_nameOfObject, rootName);
    }
}

void MonoString::LoadByParentChildName(std::string_view parentName) {
    if (m_nameOfObject.empty()) return;
    if (CollectorScript* collector = CollectorScript::Instance()) {
        collector->InitPropertyWhereAnyParentIs(m_value, m_nameOfObject, parentName);
    }
}

void MonoString::Reflect(engine::Fields& f) {
    // A true result from Announce ends the visit before either field reaches f.
    if (Announce(f)) return;
    f("m_nameOfObject", m_nameOfObject);
    f("m_value", m_value);
}

}  // namespace sniper
