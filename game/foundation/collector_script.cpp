/*
 * Takes a snapshot of the scene's objects and answers searches by name from it. Initialize fills a
 * list in the order of the scene walk and a dictionary from name to object. The plain single-name
 * lookup uses the dictionary, while searches by parent, root or part of a name scan the list. The
 * InitProperty family uses these lookups to fill references that are still empty. Objects created
 * after the snapshot are not found until Initialize runs again.
 */
#include "game/foundation/collector_script.h"

#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<CollectorScript>;
}

CollectorScript* CollectorScript::Instance() {
    return Single::Get([](CollectorScript& collector) { collector.Initialize(); });
}

void CollectorScript::OnCreate() {
    auto& record = Single::Record();
    // The first recorded instance stays; a later component does not replace it but still builds
    // its own index.
    if (!record.instance) record.instance = this;
    Initialize();
}

void CollectorScript::Initialize() {
    Debug::D("CollectorScript.DebugEnabled");
    // Both containers are emptied first, so running this again rebuilds the index instead of
    // adding every object twice.
    m_allGameObjects.clear();
    m_allGameObjectsDictionary.clear();
    engine::World::Current().GetScene().ForEachObject(
        [this](engine::SceneObject& object) { m_allGameObjects.emplace_back(&object); }, true);
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        // Only objects of a scene are indexed (detached template trees are not).
        if (!object || !object->GetScene()) continue;
        // The first object with a name wins. With three objects named "Button", the dictionary
        // holds the first one, while GetSceneGameObjects returns all three.
        m_allGameObjectsDictionary.try_emplace(object->Name(), ref);
    }
    Debug::D("CollectorScript is Initialized");
    SetEnabled(true);
}

void CollectorScript::PruneDestroyed() {
    // Removes dead entries from the list alone. The dictionary may keep its own, which is harmless
    // to callers because a dead reference reads as null and counts as not found.
    std::erase_if(m_allGameObjects, [](const engine::Ref<engine::SceneObject>& ref) { return !ref; });
}

void CollectorScript::LogReinitialize() {
    Debug::D("Probably you must Re-initialize Collector through context menu");
}

// An object without a parent is its own root.
const engine::SceneObject& CollectorScript::RootOf(const engine::SceneObject& object) {
    const engine::SceneObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

// Goes by the name an object had when it was indexed. The list scans below read the current name,
// so after a rename the two can give different answers.
engine::SceneObject* CollectorScript::GetSceneGameObject(std::string_view name) {
    auto it = m_allGameObjectsDictionary.find(name);
    engine::SceneObject* object = it != m_allGameObjectsDictionary.end() ? it->second.Get() : nullptr;
    if (!object) LogReinitialize();
    return object;
}

engine::SceneObject* CollectorScript::GetSceneGameObject(std::string_view name, std::string_view rootName,
                                                         std::string_view parentName) {
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        if (!object || object->Name() != name) continue;
        // The parent test looks at the direct parent, unlike the ancestor searches below, so a
        // top-level object never matches. For "Canvas/Panel/Ok" the arguments are "Ok", "Canvas",
        // "Panel". The walk up to the root comes last, for the few objects that pass both name
        // tests.
        if (!object->Parent() || object->Parent()->Name() != parentName) continue;
        if (RootOf(*object).Name() == rootName) return object;
    }
    return nullptr;
}

std::vector<engine::SceneObject*> CollectorScript::GetSceneGameObjects(std::string_view name) {
    std::vector<engine::SceneObject*> found;
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        if (object && object->Name() == name) found.push_back(object);
    }
    return found;
}

std::vector<engine::SceneObject*> CollectorScript::GetSceneGameObjectsNameContain(std::string_view part) {
    std::vector<engine::SceneObject*> found;
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        // A case-sensitive search for part of the name; an empty part matches every live object.
        if (object && object->Name().find(part) != std::string::npos) found.push_back(object);
    }
    return found;
}

std::vector<engine::SceneObject*> CollectorScript::FindAllWhereAnyParentIs(std::string_view namePart,
                                                                           std::string_view parentNamePart) {
    std::vector<engine::SceneObject*> found;
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        if (!object || object->Name().find(namePart) == std::string::npos) continue;
        // An empty parent part accepts everything from the start, including top-level objects,
        // which have no parent for the loop to test. Otherwise the walk goes up from the direct
        // parent and ends at the first match.
        bool matches = parentNamePart.empty();
        for (const engine::SceneObject* up = object->Parent(); up && !matches; up = up->Parent()) {
            matches = up->Name().find(parentNamePart) != std::string::npos;
        }
        if (matches) found.push_back(object);
    }
    return found;
}

engine::SceneObject* CollectorScript::FirstWithAncestor(std::string_view name, std::string_view parentName) {
    for (const auto& ref : m_allGameObjects) {
        engine::SceneObject* object = ref.Get();
        if (!object || object->Name() != name) continue;
        // Starts at the parent, so an object never counts as its own ancestor. Any depth will do:
        // in "Canvas/Panel/Row/Ok", "Ok" is found for "Panel" as well as for "Canvas". Both names
        // must match exactly, and the first hit in list order is returned.
        for (const engine::SceneObject* up = object->Parent(); up; up = up->Parent()) {
            if (up->Name() == parentName) return object;
        }
    }
    return nullptr;
}

void CollectorScript::InitProperty(engine::Ref<engine::SceneObject>& property, std::string_view name) {
    // A reference that is already set is kept, so an assignment made by hand is not replaced by a
    // lookup.
    if (property) return;
    property = GetSceneGameObject(name);
    if (!property) LogReinitialize();
}

void CollectorScript::InitProperty(engine::Ref<engine::Transform>& property, std::string_view name) {
    if (property) return;
    engine::SceneObject* object = GetSceneGameObject(name);
    property = object ? &object->GetTransform() : nullptr;
    if (!property) LogReinitialize();
}

void CollectorScript::InitPropertyWhereAnyParentIs(engine::Ref<engine::SceneObject>& property,
                                                   std::string_view name, std::string_view parentName) {
    if (property) return;
    // A miss leaves the property empty and, unlike InitProperty, logs nothing.
    if (engine::SceneObject* object = FirstWithAncestor(name, parentName)) property = object;
}

// The same search for a field known only through reflection. True means the field holds a
// reference afterwards, whether it was set before or filled here; false means it is no object
// reference, nothing matched, or the match did not fit the field.
bool CollectorScript::InitFieldWhereAnyParentIs(const engine::FieldRef& field, std::string_view name,
                                                std::string_view parentName) {
    if (field.kind != engine::FieldKind::ObjectRef) return false;
    const engine::FieldTypeInfo& info = *field.info;
    if (info.refGet(field.ptr)) return true;
    engine::SceneObject* object = FirstWithAncestor(name, parentName);
    if (!object) return false;
    // The match is a scene object, but the field may want another type, so the field's own type
    // info converts it. A null result or a refused assignment is logged and reported as failure.
    engine::Object* target = info.refFromObject(*object);
    if (!target || !info.refSet(field.ptr, target)) {
        LogReinitialize();
        return false;
    }
    return true;
}

}  // namespace sniper
