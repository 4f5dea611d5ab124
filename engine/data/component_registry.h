#pragma once
// ComponentRegistry: component classes by the names that content files use ("Actor.WeakPoint").
// Each game folder registers its classes in one function; the loader and the copier create
// components through it.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

/// A fault a component finds in its own values once a file has set them (a path with one point):
/// `jsonPath` continues the component's path in the file ("/points/3").
struct FieldProblem {
    std::string jsonPath;
    std::string message;
};
using FieldProblems = std::vector<FieldProblem>;

/// A class whose values only make sense together checks them in `CheckFields`; the loaders call
/// it after reading a component's fields and report each problem as a content error.
template <class T>
concept ChecksFields = requires(const T& component, FieldProblems& problems) {
    component.CheckFields(problems);
};

class ComponentRegistry {
public:
    /// A registry that knows "Transform" (for references by type; it is never created here).
    ComponentRegistry();

    /// Registers T under `name`. Registering the same pair again does nothing; a name already
    /// taken by another class keeps its first class (and logs an error).
    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
    void Add(std::string name) {
        Entry entry;
        entry.name = std::move(name);
        entry.type = typeid(T);
        entry.typeInfo = &typeid(T);
        entry.isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (!std::is_same_v<T, Transform>) {
            entry.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        entry.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (ChecksFields<T>) {
            entry.checkFields = [](const Component& c, FieldProblems& problems) {
                static_cast<const T&>(c).CheckFields(problems);
            };
        }
        AddEntry(std::move(entry));
    }

    /// A new component of the class registered as `name`; null for unknown names and Transform.
    std::unique_ptr<Component> Create(std::string_view name) const;
    /// A new component of the same class as `prototype`; null when that class is not registered.
    std::unique_ptr<Component> CreateLike(const Component& prototype) const;
    /// CreateLike that also tells whether the class is a Behaviour (copies carry its flag over).
    std::unique_ptr<Component> CreateLike(const Component& prototype, bool& isBehaviour) const;
    /// The registered name of the component's class, "" when it is not registered.
    std::string_view NameOf(const Component& component) const;
    /// The registered name of a class, "" when it is not registered.
    std::string_view NameOfType(std::type_index type) const;
    bool Has(std::string_view name) const;
    /// True when `component` is of the class registered as `name` or derives from it.
    bool IsInstance(std::string_view name, const Component& component) const;
    /// Appends what the component's class finds wrong with its values (see ChecksFields).
    void CheckFields(const Component& component, FieldProblems& problems) const;

    /// The registry the game registers into and the loaders use.
    static ComponentRegistry& Global();

private:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        const std::type_info* typeInfo = nullptr;
        bool isBehaviour = false;
        std::unique_ptr<Component> (*create)() = nullptr;
        bool (*isInstance)(const Component&) = nullptr;
        void (*checkFields)(const Component&, FieldProblems&) = nullptr;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    void AddEntry(Entry entry);
    const Entry* FindByName(std::string_view name) const;
    const Entry* FindByType(const std::type_info& type) const;

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, size_t> byType_;
    // Copies look classes up by type_info address first: no name hashing on the hot path.
    std::unordered_map<const std::type_info*, size_t> byTypeInfo_;
};

}  // namespace engine
