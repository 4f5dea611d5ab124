/*
 * Maps component classes to registered names and back, and makes new components from either a name
 * or an existing object. Each class is described by one entry per name, and lookups by name, type
 * or type_info address lead to a position in the shared entry list. Registration comes first: an
 * unknown name or type gives null, false or an empty name rather than an error.
 */
#include "engine/data/component_registry.h"

#include "engine/log/log.h"

namespace engine {

ComponentRegistry::ComponentRegistry() {
    Add<Transform>("Transform");
}

void ComponentRegistry::AddEntry(Entry entry) {
    if (const Entry* existing = FindByName(entry.name)) {
        // Repeating the same name and class is harmless and silent. With another class the first
        // registration stays and the new one is dropped.
        if (existing->type != entry.type) {
            Log::Error("component name \"{}\" is already registered for another class", entry.name);
        }
        return;
    }
    // The position the entry will take once it is appended. The move comes last because the maps
    // still read its fields.
    size_t index = entries_.size();
    byName_.emplace(entry.name, index);
    // A class registered under a second name keeps its first name for NameOf.
    byType_.emplace(entry.type, index);
    byTypeInfo_.emplace(entry.typeInfo, index);
    entries_.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::FindByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Entry* entry = FindByName(name);
    return entry && entry->create ? entry->create() : nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) const {
    // The address is a quick first try. One class may have several type_info objects, so a miss
    // falls back to comparing the types themselves.
    if (auto it = byTypeInfo_.find(&type); it != byTypeInfo_.end()) return &entries_[it->second];
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &entries_[it->second];
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& prototype) const {
    bool isBehaviour = false;
    return CreateLike(prototype, isBehaviour);
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& prototype,
                                                         bool& isBehaviour) const {
    // typeid gives the object's dynamic class, so an unregistered subclass is not taken for its
    // registered base.
    const Entry* entry = FindByType(typeid(prototype));
    if (!entry || !entry->create) return nullptr;
    // Written only on success; when null is returned the caller's value is untouched. The new
    // component comes from the factory alone, without the prototype's field values.
    isBehaviour = entry->isBehaviour;
    return entry->create();
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    return NameOfType(typeid(component));
}

std::string_view ComponentRegistry::NameOfType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string_view{} : std::string_view(entries_[it->second].name);
}

bool ComponentRegistry::Has(std::string_view name) const {
    return FindByName(name) != nullptr;
}

bool ComponentRegistry::IsInstance(std::string_view name, const Component& component) const {
    const Entry* entry = FindByName(name);
    // Unlike `create` and `checkFields`, `isInstance` is called without a null test, so an entry
    // has to provide it.
    return entry && entry->isInstance(component);
}

void ComponentRegistry::CheckFields(const Component& component, FieldProblems& problems) const {
    const Entry* entry = FindByType(typeid(component));
    // An unregistered class, or one without a checker, adds no problems.
    if (entry && entry->checkFields) entry->checkFields(component, problems);
}

ComponentRegistry& ComponentRegistry::Global() {
    // Built on first use, so other static initialisers can register through it.
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
