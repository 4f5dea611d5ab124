/*
 * Turns the JSON of scene and template files into trees of scene objects, in two passes over one
 * FileReader. ReadNode builds a tree recursively, cloning nested templates and filling components
 * through the FieldReader base, and queues each object reference it meets as a path.
 * ResolveReferences then looks those paths up, so it has to run after the whole tree, or all the
 * roots of a scene, has been built. A bad value or node is reported and reading goes on, but
 * passing the object limit fails the file as a whole.
 */
#include "engine/data/scene_file.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/behaviour.h"
#include "engine/core/field_list.h"
#include "engine/core/fields.h"
#include "engine/data/component_registry.h"
#include "engine/data/content_limits.h"
#include "engine/data/copy.h"
#include "engine/data/field_reader.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

/// The field at "name.part.part" of a component: record fields by name, list elements by index.
std::optional<FieldRef> FindField(Component& component, std::string_view componentName, std::string_view path,
                                  std::string& error) {
    // Walks the path one part at a time, with `current` as the field reached so far. For
    // "_waypoints.2.target" the component's fields give the list, "2" gives its third element, and
    // "target" is looked up among that record's fields. `owner` trails one part behind and serves
    // only the messages.
    std::vector<NamedField> fields = ListFields(component);
    std::string_view owner = componentName;
    std::optional<FieldRef> current;
    while (true) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        if (!current) {
            const NamedField* found = FindField(fields, part);
            if (!found) {
                error = fmt::format("unknown field \"{}\" of {}", part, owner);
                return std::nullopt;
            }
            // `found` points into `fields`, which the next record level replaces, so the reference
            // itself is copied out.
            current = found->field;
        } else if (current->kind == FieldKind::Record) {
            fields = ListFields(*current);
            const NamedField* found = FindField(fields, part);
            if (!found) {
                error = fmt::format("unknown field \"{}\" of {}", part, owner);
                return std::nullopt;
            }
            current = found->field;
        } else if (current->kind == FieldKind::List) {
            size_t index = 0;
            // At most nine digits are taken, so the index stays below 1,000,000,000 and cannot
            // overflow. An empty part, as in "_list..x", is rejected here too.
            bool digits = !part.empty() && part.size() < 10;
            for (char c : part) {
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                // "12" becomes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
                index = index * 10 + static_cast<size_t>(c - '0');
            }
            if (!digits) {
                error = fmt::format("expected an index into list {}, got \"{}\"", owner, part);
                return std::nullopt;
            }
            // The list is asked for its size at this moment; a path cannot add elements, only
            // reach those already there.
            size_t size = current->info->listSize(current->ptr);
            if (index >= size) {
                error = fmt::format("index {} is outside list {} ({} elements)", index, owner, size);
                return std::nullopt;
            }
            current = current->info->listElement(current->ptr, index);
        } else {
            error = fmt::format("field {} has no parts (\"{}\")", owner, part);
            return std::nullopt;
        }
        owner = part;
        // Without a further dot this was the last part. A trailing dot instead leaves an empty
        // part for the next round, which then fails as a field name or index.
        if (dot == std::string_view::npos) return current;
        path.remove_prefix(dot + 1);
    }
}

using ObjectFinder = std::function<SceneObject*(std::string_view path)>;

// Reads one file: the tree first (phase 1), then its references (phase 2).
class FileReader final : public FieldReader {
public:
    FileReader(std::string file, AssetStore& store, ContentErrors& errors)
        : FieldReader(std::move(file), &store, errors), registry_(ComponentRegistry::Global()) {}

    /// The object at `node`, `depth` levels down from the file's roots (1 for a root).
    std::unique_ptr<SceneObject> ReadNode(const Json& node, const std::string& path, int depth = 1) {
        // Once the limit is passed, the remaining nodes return here before they reach Count, so
        // the limit is reported once and not per node.
        if (tooMany_) return nullptr;
        if (!node.is_object()) {
            Error(path, "expected an object node" + Got(node));
            return nullptr;
        }
        // Tested before anything is built or any child is visited, which also bounds the recursion
        // of this method.
        if (depth > kMaxObjectDepth) {
            Error(path, fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
            return nullptr;
        }
        std::unique_ptr<SceneObject> object;
        auto templatePath = node.find("template");
        const bool nested = templatePath != node.end();
        if (nested) {
            const std::string sitePath = At(path, "template");
            if (!templatePath->is_string()) {
                Error(sitePath, "expected a content path" + Got(*templatePath));
                return nullptr;
            }
            const auto& name = templatePath->get_ref<const std::string&>();
            AssetRef<Template> source =
                Store()->Load<Template>(name, Errors(), {File(), sitePath, "template"});
            // Gives up this node together with its "children" and "components"; the caller leaves
            // it out and goes on with its siblings.
            if (!source) return nullptr;
            // The template's root takes level `depth` itself, hence the - 1: a template with a
            // Depth() of 3 placed at depth 4 reaches level 4 - 1 + 3 = 6.
            if (depth - 1 + source->Depth() > kMaxObjectDepth) {
                Error(sitePath,
                      fmt::format("\"{}\" nests objects deeper than {} levels here", name, kMaxObjectDepth));
                return nullptr;
            }
            // The template's full object count is charged before cloning, so an expansion over the
            // limit is refused without being built.
            if (!Count(source->ObjectCount(), path)) return nullptr;
            // The values below are written to this clone, which leaves the loaded template as it
            // is for other uses.
            object = CloneTree(source->Root());
        } else {
            if (!Count(1, path)) return nullptr;
            object = SceneObject::Create("Object");
        }

        // This pass only reports keys that no step below reads; an unknown key does not stop the
        // node from being built. "set" is kept out of the table because it is valid only beside
        // "template".
        for (const auto& [key, value] : node.items()) {
            static constexpr std::string_view kKeys[] = {"name",      "active",     "layer",    "tag",
                                                         "transform", "components", "children", "template"};
            bool known =
                key == "set" ? nested : std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
            if (!known) {
                Error(At(path, key), key == "set" ? std::string("\"set\" applies to a nested template only")
                                                  : fmt::format("unknown key \"{}\"", key));
            }
        }
        // An absent key keeps what the object already has: the template's value for a nested one,
        // or the default from Create, such as the name "Object".
        if (const Json* v = Find(node, "name")) {
            if (v->is_string()) {
                object->SetName(v->get<std::string>());
            } else {
                Error(At(path, "name"), "expected a string" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "active")) {
            if (v->is_boolean()) {
                object->SetActive(v->get<bool>());
            } else {
                Error(At(path, "active"), "expected true or false" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "layer")) {
            if (std::optional<int> layer = ReadLayer(*v, At(path, "layer"))) object->SetLayer(*layer);
        }
        if (const Json* v = Find(node, "tag")) {
            if (v->is_string()) {
                object->SetTag(v->get<std::string>());
            } else {
                Error(At(path, "tag"), "expected a string" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "transform")) {
            ReadComponentFields(object->GetTransform(), "Transform", *v, At(path, "transform"), {});
        }
        if (const Json* v = Find(node, "components")) {
            std::string componentsPath = At(path, "components");
            if (!v->is_array()) {
                Error(componentsPath, "expected an array of components" + Got(*v));
            } else {
                for (size_t i = 0; i < v->size(); ++i)
                    ReadComponent(*object, (*v)[i], At(componentsPath, i));
            }
        }
        // Overrides come after this node's own "transform" and "components", so they can reach
        // components added here and win over a value set above. They come before "children", so an
        // override path cannot name a child listed in this node.
        if (nested) {
            if (const Json* v = Find(node, "set")) ApplyOverrides(*object, *v, At(path, "set"));
        }
        if (const Json* v = Find(node, "children")) {
            std::string childrenPath = At(path, "children");
            if (!v->is_array()) {
                Error(childrenPath, "expected an array of objects" + Got(*v));
            } else {
                // A child that could not be read is left out and its siblings are still adopted.
                for (size_t i = 0; i < v->size(); ++i) {
                    if (auto child = ReadNode((*v)[i], At(childrenPath, i), depth + 1))
                        object->AdoptChild(std::move(child));
                }
            }
        }
        // All the failure returns lie above the point where components are read. Keep it so:
        // pending_ holds raw pointers to this object's components, and dropping the object later
        // would leave them dangling.
        return object;
    }

    // Second pass. `find` decides what paths are relative to: the single root of a template, or
    // the root names of a scene. A reference that cannot be resolved is reported and its field is
    // not written. Entries are applied in the order they were read, so when two name the same
    // field, the later one wins.
    void ResolveReferences(const ObjectFinder& find) {
        for (const PendingRef& pending : pending_) {
            std::string error;
            // The error text is never shown, which is why the component name is passed empty.
            std::optional<FieldRef> field = FindField(*pending.component, "", pending.fieldPath, error);
            if (!field || field->kind != FieldKind::ObjectRef) continue;  // the field was reshaped meanwhile
            SceneObject* object = find(pending.path);
            if (!object) {
                Error(pending.jsonPath, fmt::format("no object at path \"{}\"", pending.path));
                continue;
            }
            // `wanted` is only the type's name for messages; `target` is what gets assigned.
            Object* target = nullptr;
            std::string_view wanted;
            if (!pending.type.empty()) {
                wanted = pending.type;
                // Checked apart from the search below so that a misspelt type is not reported as a
                // component the object lacks.
                if (!registry_.Has(pending.type)) {
                    Error(pending.jsonPath, fmt::format("unknown component type \"{}\"", pending.type));
                    continue;
                }
                // With several components of the type on one object, the first in component order
                // is taken.
                for (const auto& component : object->Components()) {
                    if (registry_.IsInstance(pending.type, *component)) {
                        target = component.get();
                        break;
                    }
                }
            } else {
                wanted = registry_.NameOfType(field->info->refType);
                if (wanted.empty()) wanted = "of the field's type";
                // Without a "type", the field's own reflected info picks the target from the
                // object.
                target = field->info->refFromObject(*object);
            }
            if (!target) {
                Error(pending.jsonPath,
                      fmt::format("object \"{}\" has no component {}", pending.path, wanted));
                continue;
            }
            // An explicit "type" may name a component that exists on the object but is not what
            // the field holds; refSet refuses it and the mismatch is reported.
            if (!field->info->refSet(field->ptr, target)) {
                Error(pending.jsonPath, fmt::format("component {} of \"{}\" does not fit this reference",
                                                    wanted, pending.path));
            }
        }
        // Drops the component pointers as well, so a second call would have nothing to repeat.
        pending_.clear();
    }

    /// True once the file asked for more objects than one file may hold. What was read of it is
    /// then dropped rather than used as a level cut off at an arbitrary place.
    bool TooManyObjects() const { return tooMany_; }

private:
    // Charges `objects` against the file's limit before they are created. With 5 places left, a
    // template of 6 objects is refused whole and objects_ stays unchanged, while tooMany_ is set
    // and is never reset.
    bool Count(size_t objects, const std::string& path) {
        if (objects_ + objects > kMaxObjectsPerFile) {
            Error(path, fmt::format("the file expands to more than {} objects", kMaxObjectsPerFile));
            tooMany_ = true;
            return false;
        }
        objects_ += objects;
        return true;
    }

    // Where a reference field sits is kept as a path, so it can be found again once the file is
    // built (list elements may move while the tree is still being read).
    struct PendingRef {
        // Not owned: the component belongs to its scene object, which has to stay alive until
        // ResolveReferences has run.
        Component* component = nullptr;
        std::string fieldPath;  // "_waypoints.2.target"
        // The "ref" text, in the form the ObjectFinder given to ResolveReferences understands.
        std::string path;
        // Empty when the reference gave no "type"; the field's declared type then chooses the
        // component.
        std::string type;
        // Kept for the second pass, which reports its problems at the place where the reference
        // was written.
        std::string jsonPath;
    };

    // Returns null for an absent key. The pointer leads into `object`, so it is good only as long
    // as that JSON is.
    static const Json* Find(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void ReadComponent(SceneObject& object, const Json& entry, const std::string& path) {
        if (!entry.is_object()) {
            Error(path, "expected a component object" + Got(entry));
            return;
        }
        const Json* type = Find(entry, "type");
        if (!type || !type->is_string()) {
            Error(At(path, "type"), type ? "expected a component type name" + Got(*type)
                                         : std::string("missing \"type\" (the component's class name)"));
            return;
        }
        const auto& typeName = type->get_ref<const std::string&>();
        Component* component = nullptr;
        // An object already has its transform, so an entry of this type fills the existing one
        // instead of adding another.
        if (typeName == "Transform") {
            component = &object.GetTransform();
        } else if (std::unique_ptr<Component> made = registry_.Create(typeName)) {
            // Ownership passes to the object before any field is read, so a reference queued while
            // reading points at the component in its final place.
            component = &object.AddComponent(std::move(made));
        } else {
            Error(At(path, "type"), fmt::format("unknown component type \"{}\"", typeName));
            return;
        }
        if (const Json* enabled = Find(entry, "enabled")) {
            // Only a Behaviour carries the flag; for other components the key is reported and the
            // fields are still read.
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!behaviour) {
                Error(At(path, "enabled"), fmt::format("{} has no enabled flag", typeName));
            } else if (!enabled->is_boolean()) {
                Error(At(path, "enabled"), "expected true or false" + Got(*enabled));
            } else {
                behaviour->SetEnabled(enabled->get<bool>());
            }
        }
        // Fields sit in the same JSON object as "type" and "enabled", so those two are skipped
        // here or they would be reported as unknown fields.
        ReadComponentFields(*component, typeName, entry, path, {"type", "enabled"});
        // Runs once all the fields are in, so the check sees the component's final values, though
        // references still wait for the second pass.
        ReportFieldProblems(*component, path, "");
    }

    /// The component's own check of its values; with `field` set, only problems in that top field
    /// (an override reads one field, and the template reported the rest).
    void ReportFieldProblems(const Component& component, const std::string& path, std::string_view field) {
        FieldProblems problems;
        registry_.CheckFields(component, problems);
        // For the field "_speed" the prefix is "/_speed". It accepts "/_speed" and "/_speed/0" but
        // not "/_speedMax", because the character after the prefix must be a slash or the end.
        const std::string prefix = field.empty() ? std::string() : At("", field);
        for (FieldProblem& problem : problems) {
            if (field.empty()) {
                Error(path + problem.jsonPath, std::move(problem.message));
            } else if (problem.jsonPath.starts_with(prefix) &&
                       (problem.jsonPath.size() == prefix.size() || problem.jsonPath[prefix.size()] == '/')) {
                // An override's JSON holds one key and not the component's layout, so the problem
                // is reported at that key without the inner path.
                Error(path, std::move(problem.message));
            }
        }
    }

    void ReadComponentFields(Component& component, std::string_view typeName, const Json& values,
                             const std::string& path, std::initializer_list<std::string_view> skip) {
        // Must be set before ReadFields, which calls back into ReadReference, where component_
        // tells whose field is being read.
        component_ = &component;
        ReadFields(ListFields(component), typeName, values, path, skip);
    }

    // Clears the field at once for null; otherwise only checks the form and queues the reference.
    // True therefore means well formed, not found: a missing target is reported later by
    // ResolveReferences.
    bool ReadReference(const FieldRef& field, const Json& value, const std::string& jsonPath) override {
        if (value.is_null()) {
            field.info->refSet(field.ptr, nullptr);
            return true;
        }
        const Json* ref = value.is_object() ? Find(value, "ref") : nullptr;
        const Json* type = value.is_object() ? Find(value, "type") : nullptr;
        // Counting the accepted keys and comparing with the object's size catches extra ones:
        // {"ref", "type", "x"} has size 3 but only 2 are known.
        size_t known = (ref ? 1 : 0) + (type ? 1 : 0);
        if (!ref || !ref->is_string() || (type && !type->is_string()) || known != value.size()) {
            Error(jsonPath, "expected {\"ref\": \"path\", \"type\": \"Component\"} or null" + Got(value));
            return false;
        }
        // FieldPath() starts at the component's top field, which is what FindField needs to walk
        // back to this field.
        pending_.push_back({component_, FieldPath(), ref->get<std::string>(),
                            type ? type->get<std::string>() : std::string(), jsonPath});
        return true;
    }

    // Applies the pairs in file order, so a later key sees what an earlier one changed, such as
    // the new length of a list. A bad pair is reported and skipped.
    void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& path) {
        if (!overrides.is_object()) {
            Error(path, "expected an object of \"objectPath:Component.field\": value pairs" + Got(overrides));
            return;
        }
        for (const auto& [key, value] : overrides.items()) {
            std::string keyPath = At(path, key);
            std::string_view text = key;
            // "Gun/Barrel:Weapon._delay" splits at the first colon into the object path
            // "Gun/Barrel" and the rest "Weapon._delay".
            size_t colon = text.find(':');
            if (colon == std::string_view::npos) {
                Error(keyPath, fmt::format("expected \"objectPath:Component.field\", got \"{}\"", key));
                continue;
            }
            std::string_view objectPath = text.substr(0, colon);
            std::string_view rest = text.substr(colon + 1);
            // Paths are relative to the nested template's root, whose own name is not part of
            // them; an empty path or "." means the root.
            SceneObject* target = objectPath.empty() || objectPath == "." ? &root : root.Find(objectPath);
            if (!target) {
                Error(keyPath, fmt::format("no object at path \"{}\"", objectPath));
                continue;
            }
            // Component names may contain dots themselves: take the longest registered prefix.
            std::string_view typeName;
            std::string_view fieldPath;
            // Tries prefixes from the longest down. For "A.B._list.2" it asks for "A.B._list",
            // then "A.B"; if that is registered, the field path is "_list.2". The test dot > 0 is
            // needed for the loop to end: at 0, dot - 1 would wrap round to npos and the search
            // would start again from the back.
            for (size_t dot = rest.rfind('.'); dot != std::string_view::npos && dot > 0;
                 dot = rest.rfind('.', dot - 1)) {
                if (registry_.Has(rest.substr(0, dot))) {
                    typeName = rest.substr(0, dot);
                    fieldPath = rest.substr(dot + 1);
                    break;
                }
            }
            // Also catches a text that ends right after the type, such as "Weapon.", where the
            // field path is empty.
            if (typeName.empty() || fieldPath.empty()) {
                Error(keyPath, fmt::format("expected a known component type and a field in \"{}\"", rest));
                continue;
            }
            Component* component = nullptr;
            for (const auto& c : target->Components()) {
                if (registry_.IsInstance(typeName, *c)) {
                    component = c.get();
                    break;
                }
            }
            if (!component) {
                Error(keyPath,
                      fmt::format("object \"{}\" has no component {}",
                                  objectPath.empty() ? std::string_view(root.Name()) : objectPath, typeName));
                continue;
            }
            std::string error;
            // The path is resolved in the component as it stands, so an index must name an
            // existing list element. To lengthen a list, the override has to give the list as a
            // whole.
            std::optional<FieldRef> field = FindField(*component, typeName, fieldPath, error);
            if (!field) {
                Error(keyPath, error);
                continue;
            }
            // ReadValue is called directly here and not through ReadComponentFields, so component_
            // has to be set by hand for any reference in the value.
            component_ = component;
            // The full dotted path is passed so that queued references start from the component.
            // The check afterwards needs only the top field: "_waypoints" out of
            // "_waypoints.2.target".
            if (ReadValue(*field, fieldPath, value, keyPath))
                ReportFieldProblems(*component, keyPath, fieldPath.substr(0, fieldPath.find('.')));
        }
    }

    const ComponentRegistry& registry_;
    // The component whose fields are being read.
    Component* component_ = nullptr;
    std::vector<PendingRef> pending_;
    // Counts over all ReadNode calls of this reader, so the roots of one scene file share a single
    // limit.
    size_t objects_ = 0;
    bool tooMany_ = false;
};

// The finder keeps a reference to `root`, which must outlive it.
ObjectFinder TemplateFinder(SceneObject& root) {
    return [&root](std::string_view path) -> SceneObject* {
        if (path.empty() || path == ".") return &root;
        return root.Find(path);
    };
}

// The first part of a path names a root and the rest is searched below it: "A/B/C" looks for "B/C"
// under a root named "A". Roots may share a name, so a miss under one goes on to the next. The
// finder refers to the caller's vector and does not copy it.
ObjectFinder SceneFinder(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    return [&roots](std::string_view path) -> SceneObject* {
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (const auto& root : roots) {
            if (root->Name() != rootName) continue;
            if (slash == std::string_view::npos) return root.get();
            if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    };
}

// The "objects" key alone tells the two kinds of file apart; anything without it is read as a
// single object node.
bool IsSceneFile(const Json& json) {
    return json.is_object() && json.contains("objects");
}

}  // namespace

std::shared_ptr<Asset> LoadTemplateAsset(const LoadRequest& request, ContentErrors& errors) {
    std::string file(request.path);
    if (!request.json) {
        ReportContentError(errors, file, "", "expected a JSON file");
        return nullptr;
    }
    if (IsSceneFile(*request.json)) {
        ReportContentError(errors, file, "", "expected one object, got a scene file (\"objects\")");
        return nullptr;
    }
    AssetStore& store = request.store ? *request.store : Assets();
    FileReader reader(file, store, errors);
    std::unique_ptr<SceneObject> root = reader.ReadNode(*request.json, "");
    // The root can be non-null even past the limit, since only the nodes after that point came
    // back null; both tests are needed.
    if (!root || reader.TooManyObjects()) return nullptr;
    // Has to come before the root is moved into the Template, as the finder refers to *root.
    reader.ResolveReferences(TemplateFinder(*root));
    return std::make_shared<Template>(std::move(root));
}

std::shared_ptr<Template> LoadTemplateFile(std::string_view path, ContentErrors& errors) {
    return Assets().Load<Template>(path, errors).Shared();
}

// Returns false only when the file as a whole cannot be used: it could not be read, is not JSON,
// or asks for too many objects. `roots` is then untouched. Lesser problems are reported and still
// give true, possibly with no root added.
bool BuildSceneFile(std::string_view path, AssetStore& store,
                    std::vector<std::unique_ptr<SceneObject>>& roots, ContentErrors& errors) {
    ContentFile file;
    if (!store.ReadFile(path, file, errors)) return false;
    if (!file.json) {
        ReportContentError(errors, file.path, "", "expected a JSON file");
        return false;
    }
    const Json& json = *file.json;
    FileReader reader(file.path, store, errors);
    if (!IsSceneFile(json)) {
        // A template file can serve as a scene with one root. Its references are then relative to
        // that root, not led by the root's name.
        std::unique_ptr<SceneObject> root = reader.ReadNode(json, "");
        // Tested before the null check because a root refused by the object limit is null as well,
        // and that case must fail.
        if (reader.TooManyObjects()) return false;
        if (!root) return true;
        reader.ResolveReferences(TemplateFinder(*root));
        roots.push_back(std::move(root));
        return true;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "objects") reader.Error(FieldReader::At("", key), fmt::format("unknown key \"{}\"", key));
    }
    // Indexing a const JSON object requires the key to exist, which IsSceneFile has established.
    const Json& objects = json["objects"];
    if (!objects.is_array()) {
        reader.Error("/objects", "expected an array of objects" + FieldReader::Got(objects));
        return true;
    }
    // Roots are gathered here first, so passing the limit partway adds nothing to the caller's
    // list.
    std::vector<std::unique_ptr<SceneObject>> built;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (auto root = reader.ReadNode(objects[i], FieldReader::At("/objects", i)))
            built.push_back(std::move(root));
    }
    if (reader.TooManyObjects()) return false;
    // Runs after all the roots exist, so a reference may point to a root further down the file,
    // and before `built` is emptied below, since the finder searches it.
    reader.ResolveReferences(SceneFinder(built));
    for (auto& root : built)
        roots.push_back(std::move(root));
    return true;
}

// The scene is touched only after the build has succeeded and references are resolved, so a failed
// load leaves it as it was. Assets come from the store of the scene's world, or from the global
// one when it has no world.
bool LoadSceneFile(std::string_view contentPath, Scene& scene, ContentErrors& errors) {
    AssetStore& store = scene.GetWorld() ? scene.GetWorld()->Statics<AssetStore>() : Assets();
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!BuildSceneFile(contentPath, store, roots, errors)) return false;
    scene.AttachRoots(std::move(roots));
    return true;
}

}  // namespace engine
