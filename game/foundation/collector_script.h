#pragma once
// CollectorScript: a snapshot of every scene object of the running scene (active or not) with an
// index by name, so panels and tools find their objects by name. The snapshot is taken at the
// component's creation and on Reinitialize; objects made later are not in it, objects destroyed
// later stay in it and are skipped by every search.
//
// The InitProperty family fills an empty reference with the object (or its component of the
// reference's kind) found by name and leaves a filled reference alone.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class CollectorScript : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "CollectorScript";
    using Debug = DebugLog<CollectorScript>;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    /// The snapshot, in scene order.
    std::vector<engine::Ref<engine::SceneObject>> m_allGameObjects;
    /// For each name, the first object of that name in the snapshot.
    std::unordered_map<std::string, engine::Ref<engine::SceneObject>, NameHash, std::equal_to<>>
        m_allGameObjectsDictionary;

    /// The registry; looked up (first active CollectorScript, which then takes its snapshot)
    /// when none is recorded or the recorded one was destroyed. Null when the scene has none.
    static CollectorScript* Instance();
    /// Takes the snapshot again.
    void Reinitialize() { Initialize(); }

    /// The indexed object of this exact name, or null.
    engine::SceneObject* GetSceneGameObject(std::string_view name);
    /// The indexed object's first component of kind T, or null.
    template <class T>
    T* GetSceneGameObject(std::string_view name) {
        engine::SceneObject* object = GetSceneGameObject(name);
        return object ? Pick<T>(*object) : nullptr;
    }
    /// The first component of kind T on any snapshot object (destroyed objects are dropped from
    /// the snapshot first).
    template <class T>
    T* GetSceneGameObject() {
        PruneDestroyed();
        for (const auto& ref : m_allGameObjects) {
            if (T* found = Pick<T>(*ref)) return found;
        }
        return nullptr;
    }
    /// The first snapshot object of this name whose root is named `rootName` and whose direct
    /// parent is named `parentName`.
    engine::SceneObject* GetSceneGameObject(std::string_view name, std::string_view rootName,
                                            std::string_view parentName);
    /// Every snapshot object of this exact name, in snapshot order.
    std::vector<engine::SceneObject*> GetSceneGameObjects(std::string_view name);
    template <class T>
    std::vector<T*> GetSceneGameObjects(std::string_view name) {
        std::vector<T*> found;
        for (engine::SceneObject* object : GetSceneGameObjects(name)) {
            if (T* component = Pick<T>(*object)) found.push_back(component);
        }
        return found;
    }
    template <class T>
    std::vector<T*> GetSceneGameObjects() {
        std::vector<T*> found;
        for (const auto& ref : m_allGameObjects) {
            engine::SceneObject* object = ref.Get();
            if (!object) continue;
            if (T* component = Pick<T>(*object)) found.push_back(component);
        }
        return found;
    }
    /// Every snapshot object whose name contains `part` (case-sensitive).
    std::vector<engine::SceneObject*> GetSceneGameObjectsNameContain(std::string_view part);
    /// Objects whose name contains `namePart` and that have an ancestor whose name contains
    /// `parentNamePart` (any object whose name contains `namePart` when that is empty).
    std::vector<engine::SceneObject*> FindAllWhereAnyParentIs(std::string_view namePart,
                                                              std::string_view parentNamePart = {});

    /// Fills an empty (or destroyed) reference from the name index.
    void InitProperty(engine::Ref<engine::SceneObject>& property, std::string_view name);
    void InitProperty(engine::Ref<engine::Transform>& property, std::string_view name);
    template <class T>
    void InitProperty(engine::Ref<T>& property, std::string_view name) {
        if (property) {
            Debug::D("Already initialized property didnt inited");
            return;
        }
        property = GetSceneGameObject<T>(name);
        if (!property) LogReinitialize();
    }
    /// Fills an unassigned reference from the first object of this name whose root is named
    /// `rootName`; nothing when none qualifies.
    template <class T>
    void InitPropertyWhereRootIs(engine::Ref<T>& property, std::string_view name, std::string_view rootName) {
        if (IsAssigned(property)) return;
        for (const auto& ref : m_allGameObjects) {
            engine::SceneObject* object = ref.Get();
            if (!object || object->Name() != name || RootOf(*object).Name() != rootName) continue;
            property = Pick<T>(*object);
            if (!property) LogReinitialize();
            return;
        }
    }
    /// Fills an empty reference from the first object of this name with an ancestor named
    /// exactly `parentName`.
    void InitPropertyWhereAnyParentIs(engine::Ref<engine::SceneObject>& property, std::string_view name,
                                      std::string_view parentName);
    template <class T>
    void InitPropertyWhereAnyParentIs(engine::Ref<T>& property, std::string_view name,
                                      std::string_view parentName) {
        if (IsAssigned(property)) return;
        engine::SceneObject* object = FirstWithAncestor(name, parentName);
        if (!object) return;
        property = Pick<T>(*object);
        if (!property) LogReinitialize();
    }
    /// The same for a reflected reference field of any kind; true when the field holds an object
    /// afterwards.
    bool InitFieldWhereAnyParentIs(const engine::FieldRef& field, std::string_view name,
                                   std::string_view parentName);
    /// As InitPropertyWhereRootIs, and the object's direct parent must be named `parentName`.
    template <class T>
    void InitPropertyWhereRootParentIs(engine::Ref<T>& property, std::string_view name,
                                       std::string_view rootName, std::string_view parentName) {
        if (IsAssigned(property)) return;
        for (const auto& ref : m_allGameObjects) {
            engine::SceneObject* object = ref.Get();
            if (!object || object->Name() != name || RootOf(*object).Name() != rootName) continue;
            if (!object->Parent() || object->Parent()->Name() != parentName) continue;
            property = Pick<T>(*object);
            if (!property) LogReinitialize();
            return;
        }
    }

    void OnCreate() override;

    /// What a reference of kind T takes from an object: the object itself, its transform, or its
    /// first component of kind T.
    template <class T>
    static T* Pick(engine::SceneObject& object) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, engine::Transform>) {
            return &object.GetTransform();
        } else {
            return object.Get<T>();
        }
    }

private:
    void Initialize();
    void PruneDestroyed();
    engine::SceneObject* FirstWithAncestor(std::string_view name, std::string_view parentName);
    static void LogReinitialize();
    static const engine::SceneObject& RootOf(const engine::SceneObject& object);
    /// Set at some time, even if its object is gone since.
    template <class T>
    static bool IsAssigned(const engine::Ref<T>& ref) {
        return ref.Handle().generation != 0;
    }
};

}  // namespace sniper
