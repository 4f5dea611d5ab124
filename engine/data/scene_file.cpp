#include "engine/data/scene_file.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/behaviour.h"
#include "engine/core/field_list.h"
#include "engine/core/fields.h"
#include "engine/data/component_registry.h"
#include "engine/data/content_limits.h"
#include "engine/data/copy.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"

namespace engine {

namespace {

std::string Sub(const std::string& path, std::string_view key) {
    std::string sub = path;
    AppendJsonPointer(sub, key);
    return sub;
}

std::string Sub(const std::string& path, size_t index) {
    std::string sub = path;
    AppendJsonPointer(sub, index);
    return sub;
}

std::string Got(const Json& value) {
    return ", got " + DescribeJson(value);
}

/// Fills `out` from an array of exactly `count` numbers.
bool NumberArray(const Json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = value[i].get<float>();
    return true;
}

std::optional<Keyframe> ReadKey(const Json& value) {
    Keyframe key;
    if (value.is_array()) {
        float parts[4] = {0, 0, 0, 0};
        if (!NumberArray(value, 2, parts) && !NumberArray(value, 4, parts)) return std::nullopt;
        return Keyframe{parts[0], parts[1], parts[2], parts[3]};
    }
    if (!value.is_object()) return std::nullopt;
    struct Part {
        const char* name;
        float* target;
        bool required;
    };
    const Part parts[] = {{"time", &key.time, true},
                          {"value", &key.value, true},
                          {"inTangent", &key.inTangent, false},
                          {"outTangent", &key.outTangent, false}};
    size_t known = 0;
    for (const Part& part : parts) {
        auto it = value.find(part.name);
        if (it == value.end()) {
            if (part.required) return std::nullopt;
            continue;
        }
        if (!it->is_number()) return std::nullopt;
        *part.target = it->get<float>();
        ++known;
    }
    if (known != value.size()) return std::nullopt;  // a misspelt part would be lost silently
    return key;
}

// Where a reference field sits, so it can be found again once the file is built (list
// elements may move while the tree is still being read).
struct FieldSite {
    Component* component = nullptr;
    std::string fieldPath;  // "_waypoints.2.target"
};

FieldSite Extend(const FieldSite& site, std::string_view part) {
    FieldSite sub{site.component, site.fieldPath};
    if (!sub.fieldPath.empty()) sub.fieldPath += '.';
    sub.fieldPath += part;
    return sub;
}

/// The field at "name.part.part" of a component: record fields by name, list elements by index.
std::optional<FieldRef> FindField(Component& component, std::string_view componentName, std::string_view path,
                                  std::string& error) {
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
            bool digits = !part.empty() && part.size() < 10;
            for (char c : part) {
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                index = index * 10 + static_cast<size_t>(c - '0');
            }
            if (!digits) {
                error = fmt::format("expected an index into list {}, got \"{}\"", owner, part);
                return std::nullopt;
            }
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
        if (dot == std::string_view::npos) return current;
        path.remove_prefix(dot + 1);
    }
}

using ObjectFinder = std::function<SceneObject*(std::string_view path)>;

// Reads one file: the tree first (phase 1), then its references (phase 2).
class FileReader {
public:
    FileReader(std::string file, AssetStore& store, ContentErrors& errors)
        : file_(std::move(file)), store_(store), errors_(errors), registry_(ComponentRegistry::Global()) {}

    /// The object at `node`, `depth` levels down from the file's roots (1 for a root).
    std::unique_ptr<SceneObject> ReadNode(const Json& node, const std::string& path, int depth = 1) {
        if (tooMany_) return nullptr;
        if (!node.is_object()) {
            Error(path, "expected an object node" + Got(node));
            return nullptr;
        }
        if (depth > kMaxObjectDepth) {
            Error(path, fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
            return nullptr;
        }
        std::unique_ptr<SceneObject> object;
        auto templatePath = node.find("template");
        const bool nested = templatePath != node.end();
        if (nested) {
            const std::string sitePath = Sub(path, "template");
            if (!templatePath->is_string()) {
                Error(sitePath, "expected a content path" + Got(*templatePath));
                return nullptr;
            }
            const auto& name = templatePath->get_ref<const std::string&>();
            AssetRef<Template> source = store_.Load<Template>(name, errors_, {file_, sitePath, "template"});
            if (!source) return nullptr;
            if (depth - 1 + source->Depth() > kMaxObjectDepth) {
                Error(sitePath,
                      fmt::format("\"{}\" nests objects deeper than {} levels here", name, kMaxObjectDepth));
                return nullptr;
            }
            if (!Count(source->ObjectCount(), path)) return nullptr;
            object = CloneTree(source->Root());
        } else {
            if (!Count(1, path)) return nullptr;
            object = SceneObject::Create("Object");
        }

        for (const auto& [key, value] : node.items()) {
            static constexpr std::string_view kKeys[] = {"name",      "active",     "layer",    "tag",
                                                         "transform", "components", "children", "template"};
            bool known =
                key == "set" ? nested : std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
            if (!known) {
                Error(Sub(path, key), key == "set" ? std::string("\"set\" applies to a nested template only")
                                                   : fmt::format("unknown key \"{}\"", key));
            }
        }
        if (const Json* v = Find(node, "name")) {
            if (v->is_string()) {
                object->SetName(v->get<std::string>());
            } else {
                Error(Sub(path, "name"), "expected a string" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "active")) {
            if (v->is_boolean()) {
                object->SetActive(v->get<bool>());
            } else {
                Error(Sub(path, "active"), "expected true or false" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "layer")) {
            std::optional<int64_t> layer = JsonInteger(*v);
            if (layer && *layer >= 0 && *layer < 32) {
                object->SetLayer(static_cast<int>(*layer));
            } else {
                Error(Sub(path, "layer"), "expected a layer number from 0 to 31" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "tag")) {
            if (v->is_string()) {
                object->SetTag(v->get<std::string>());
            } else {
                Error(Sub(path, "tag"), "expected a string" + Got(*v));
            }
        }
        if (const Json* v = Find(node, "transform")) {
            ReadFields(object->GetTransform(), "Transform", *v, Sub(path, "transform"), {});
        }
        if (const Json* v = Find(node, "components")) {
            std::string componentsPath = Sub(path, "components");
            if (!v->is_array()) {
                Error(componentsPath, "expected an array of components" + Got(*v));
            } else {
                for (size_t i = 0; i < v->size(); ++i)
                    ReadComponent(*object, (*v)[i], Sub(componentsPath, i));
            }
        }
        if (nested) {
            if (const Json* v = Find(node, "set")) ApplyOverrides(*object, *v, Sub(path, "set"));
        }
        if (const Json* v = Find(node, "children")) {
            std::string childrenPath = Sub(path, "children");
            if (!v->is_array()) {
                Error(childrenPath, "expected an array of objects" + Got(*v));
            } else {
                for (size_t i = 0; i < v->size(); ++i) {
                    if (auto child = ReadNode((*v)[i], Sub(childrenPath, i), depth + 1))
                        object->AdoptChild(std::move(child));
                }
            }
        }
        return object;
    }

    void ResolveReferences(const ObjectFinder& find) {
        for (const PendingRef& pending : pending_) {
            std::string error;
            std::optional<FieldRef> field =
                FindField(*pending.site.component, "", pending.site.fieldPath, error);
            if (!field || field->kind != FieldKind::ObjectRef) continue;  // the field was reshaped meanwhile
            SceneObject* object = find(pending.path);
            if (!object) {
                Error(pending.jsonPath, fmt::format("no object at path \"{}\"", pending.path));
                continue;
            }
            Object* target = nullptr;
            std::string_view wanted;
            if (!pending.type.empty()) {
                wanted = pending.type;
                if (!registry_.Has(pending.type)) {
                    Error(pending.jsonPath, fmt::format("unknown component type \"{}\"", pending.type));
                    continue;
                }
                for (const auto& component : object->Components()) {
                    if (registry_.IsInstance(pending.type, *component)) {
                        target = component.get();
                        break;
                    }
                }
            } else {
                wanted = registry_.NameOfType(field->info->refType);
                if (wanted.empty()) wanted = "of the field's type";
                target = field->info->refFromObject(*object);
            }
            if (!target) {
                Error(pending.jsonPath,
                      fmt::format("object \"{}\" has no component {}", pending.path, wanted));
                continue;
            }
            if (!field->info->refSet(field->ptr, target)) {
                Error(pending.jsonPath, fmt::format("component {} of \"{}\" does not fit this reference",
                                                    wanted, pending.path));
            }
        }
        pending_.clear();
    }

    void Error(std::string jsonPath, std::string message) {
        ReportContentError(errors_, file_, std::move(jsonPath), std::move(message));
    }

    /// True once the file asked for more objects than one file may hold. What was read of it is
    /// then dropped rather than used as a level cut off at an arbitrary place.
    bool TooManyObjects() const { return tooMany_; }

private:
    bool Count(size_t objects, const std::string& path) {
        if (objects_ + objects > kMaxObjectsPerFile) {
            Error(path, fmt::format("the file expands to more than {} objects", kMaxObjectsPerFile));
            tooMany_ = true;
            return false;
        }
        objects_ += objects;
        return true;
    }

    struct PendingRef {
        FieldSite site;
        std::string path;
        std::string type;
        std::string jsonPath;
    };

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
            Error(Sub(path, "type"), type ? "expected a component type name" + Got(*type)
                                          : std::string("missing \"type\" (the component's class name)"));
            return;
        }
        const auto& typeName = type->get_ref<const std::string&>();
        Component* component = nullptr;
        if (typeName == "Transform") {
            component = &object.GetTransform();
        } else if (std::unique_ptr<Component> made = registry_.Create(typeName)) {
            component = &object.AddComponent(std::move(made));
        } else {
            Error(Sub(path, "type"), fmt::format("unknown component type \"{}\"", typeName));
            return;
        }
        if (const Json* enabled = Find(entry, "enabled")) {
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!behaviour) {
                Error(Sub(path, "enabled"), fmt::format("{} has no enabled flag", typeName));
            } else if (!enabled->is_boolean()) {
                Error(Sub(path, "enabled"), "expected true or false" + Got(*enabled));
            } else {
                behaviour->SetEnabled(enabled->get<bool>());
            }
        }
        ReadFields(*component, typeName, entry, path, {"type", "enabled"});
    }

    void ReadFields(Component& component, std::string_view typeName, const Json& values,
                    const std::string& path, std::initializer_list<std::string_view> skip) {
        if (!values.is_object()) {
            Error(path, "expected an object of fields" + Got(values));
            return;
        }
        std::vector<NamedField> fields = ListFields(component);
        for (const auto& [key, value] : values.items()) {
            if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
            const NamedField* field = FindField(fields, key);
            if (!field) {
                Error(Sub(path, key), fmt::format("unknown field \"{}\" of {}", key, typeName));
                continue;
            }
            ReadValue(field->field, key, value, Sub(path, key), FieldSite{&component, std::string(key)});
        }
    }

    void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& path) {
        if (!overrides.is_object()) {
            Error(path, "expected an object of \"objectPath:Component.field\": value pairs" + Got(overrides));
            return;
        }
        for (const auto& [key, value] : overrides.items()) {
            std::string keyPath = Sub(path, key);
            std::string_view text = key;
            size_t colon = text.find(':');
            if (colon == std::string_view::npos) {
                Error(keyPath, fmt::format("expected \"objectPath:Component.field\", got \"{}\"", key));
                continue;
            }
            std::string_view objectPath = text.substr(0, colon);
            std::string_view rest = text.substr(colon + 1);
            SceneObject* target = objectPath.empty() || objectPath == "." ? &root : root.Find(objectPath);
            if (!target) {
                Error(keyPath, fmt::format("no object at path \"{}\"", objectPath));
                continue;
            }
            // Component names may contain dots themselves: take the longest registered prefix.
            std::string_view typeName;
            std::string_view fieldPath;
            for (size_t dot = rest.rfind('.'); dot != std::string_view::npos && dot > 0;
                 dot = rest.rfind('.', dot - 1)) {
                if (registry_.Has(rest.substr(0, dot))) {
                    typeName = rest.substr(0, dot);
                    fieldPath = rest.substr(dot + 1);
                    break;
                }
            }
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
            std::optional<FieldRef> field = FindField(*component, typeName, fieldPath, error);
            if (!field) {
                Error(keyPath, error);
                continue;
            }
            size_t lastDot = fieldPath.rfind('.');
            std::string_view label =
                lastDot == std::string_view::npos ? fieldPath : fieldPath.substr(lastDot + 1);
            ReadValue(*field, label, value, keyPath, FieldSite{component, std::string(fieldPath)});
        }
    }

    void ReadValue(const FieldRef& field, std::string_view label, const Json& value, const std::string& path,
                   const FieldSite& site) {
        switch (field.kind) {
            case FieldKind::Bool:
                if (!value.is_boolean()) return Error(path, "expected true or false" + Got(value));
                field.As<bool>() = value.get<bool>();
                return;
            case FieldKind::Int:
            case FieldKind::Int64:
            case FieldKind::Enum: {
                std::optional<int64_t> number = JsonInteger(value);
                if (!number) return Error(path, "expected an integer" + Got(value));
                int64_t low = std::numeric_limits<int64_t>::min();
                int64_t high = std::numeric_limits<int64_t>::max();
                if (field.kind == FieldKind::Int) {
                    low = std::numeric_limits<int32_t>::min();
                    high = std::numeric_limits<int32_t>::max();
                } else if (field.kind == FieldKind::Enum && field.info->enumSize < 8) {
                    // Either signedness of the underlying integer.
                    int bits = field.info->enumSize * 8;
                    low = -(int64_t{1} << (bits - 1));
                    high = (int64_t{1} << bits) - 1;
                }
                if (*number < low || *number > high) {
                    return Error(path,
                                 fmt::format("expected an integer from {} to {}", low, high) + Got(value));
                }
                if (field.kind == FieldKind::Int) {
                    field.As<int32_t>() = static_cast<int32_t>(*number);
                } else if (field.kind == FieldKind::Int64) {
                    field.As<int64_t>() = *number;
                } else {
                    field.SetEnumValue(*number);
                }
                return;
            }
            case FieldKind::Float:
                if (!value.is_number()) return Error(path, "expected a number" + Got(value));
                field.As<float>() = value.get<float>();
                return;
            case FieldKind::Double:
                if (!value.is_number()) return Error(path, "expected a number" + Got(value));
                field.As<double>() = value.get<double>();
                return;
            case FieldKind::String:
                if (!value.is_string()) return Error(path, "expected a string" + Got(value));
                field.As<std::string>() = value.get<std::string>();
                return;
            case FieldKind::Vec2:
                if (!NumberArray(value, 2, &field.As<Vec2>().x)) {
                    return Error(path, "expected an array of 2 numbers" + Got(value));
                }
                return;
            case FieldKind::Vec3:
                if (!NumberArray(value, 3, &field.As<Vec3>().x)) {
                    return Error(path, "expected an array of 3 numbers" + Got(value));
                }
                return;
            case FieldKind::Vec4:
                if (!NumberArray(value, 4, &field.As<Vec4>().x)) {
                    return Error(path, "expected an array of 4 numbers" + Got(value));
                }
                return;
            case FieldKind::Quat: {
                Vec3 degrees;
                if (!NumberArray(value, 3, &degrees.x)) {
                    return Error(path, "expected an array of 3 Euler angles in degrees" + Got(value));
                }
                field.As<Quat>() = Euler(degrees);
                return;
            }
            case FieldKind::Color: {
                float channels[4] = {0, 0, 0, 1};
                if (NumberArray(value, 3, channels) || NumberArray(value, 4, channels)) {
                    field.As<Color>() = Color{channels[0], channels[1], channels[2], channels[3]};
                    return;
                }
                if (value.is_string()) {
                    if (std::optional<Color> parsed = Color::Parse(value.get_ref<const std::string&>())) {
                        field.As<Color>() = *parsed;
                        return;
                    }
                }
                return Error(path, "expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"" + Got(value));
            }
            case FieldKind::Curve: {
                if (!value.is_array()) return Error(path, "expected an array of curve keys" + Got(value));
                std::vector<Keyframe> keys;
                keys.reserve(value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    std::optional<Keyframe> key = ReadKey(value[i]);
                    if (!key) {
                        return Error(Sub(path, i),
                                     "expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or "
                                     "[time, value]" +
                                         Got(value[i]));
                    }
                    keys.push_back(*key);
                }
                field.As<Curve>() = Curve(std::move(keys));
                return;
            }
            case FieldKind::ObjectRef: {
                if (value.is_null()) {
                    field.info->refSet(field.ptr, nullptr);
                    return;
                }
                const Json* ref = value.is_object() ? Find(value, "ref") : nullptr;
                const Json* type = value.is_object() ? Find(value, "type") : nullptr;
                size_t known = (ref ? 1 : 0) + (type ? 1 : 0);
                if (!ref || !ref->is_string() || (type && !type->is_string()) || known != value.size()) {
                    return Error(
                        path, "expected {\"ref\": \"path\", \"type\": \"Component\"} or null" + Got(value));
                }
                pending_.push_back(
                    {site, ref->get<std::string>(), type ? type->get<std::string>() : std::string(), path});
                return;
            }
            case FieldKind::Asset: {
                if (value.is_null()) {
                    field.info->assetSet(field.ptr, nullptr);
                    return;
                }
                if (!value.is_string()) return Error(path, "expected a content path or null" + Got(value));
                const auto& assetPath = value.get_ref<const std::string&>();
                std::shared_ptr<Asset> asset =
                    store_.LoadAny(assetPath, field.info->assetType, errors_, {file_, path, {}});
                if (!asset) return;
                if (!field.info->assetSet(field.ptr, std::move(asset))) {
                    return Error(path,
                                 fmt::format("\"{}\" is not the kind of asset this field holds", assetPath));
                }
                return;
            }
            case FieldKind::List: {
                if (!value.is_array()) return Error(path, "expected an array" + Got(value));
                field.info->listResize(field.ptr, value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    std::string index = std::to_string(i);
                    ReadValue(field.info->listElement(field.ptr, i), label, value[i], Sub(path, i),
                              Extend(site, index));
                }
                return;
            }
            case FieldKind::Record: {
                if (!value.is_object()) return Error(path, "expected an object of fields" + Got(value));
                std::vector<NamedField> fields = ListFields(field);
                for (const auto& [key, item] : value.items()) {
                    const NamedField* sub = FindField(fields, key);
                    if (!sub) {
                        Error(Sub(path, key), fmt::format("unknown field \"{}\" of {}", key, label));
                        continue;
                    }
                    ReadValue(sub->field, key, item, Sub(path, key), Extend(site, key));
                }
                return;
            }
        }
    }

    std::string file_;
    AssetStore& store_;
    ContentErrors& errors_;
    const ComponentRegistry& registry_;
    std::vector<PendingRef> pending_;
    size_t objects_ = 0;
    bool tooMany_ = false;
};

ObjectFinder TemplateFinder(SceneObject& root) {
    return [&root](std::string_view path) -> SceneObject* {
        if (path.empty() || path == ".") return &root;
        return root.Find(path);
    };
}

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
    if (!root || reader.TooManyObjects()) return nullptr;
    reader.ResolveReferences(TemplateFinder(*root));
    return std::make_shared<Template>(std::move(root));
}

std::shared_ptr<Template> LoadTemplateFile(std::string_view path, ContentErrors& errors) {
    return Assets().Load<Template>(path, errors).Shared();
}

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
        std::unique_ptr<SceneObject> root = reader.ReadNode(json, "");
        if (reader.TooManyObjects()) return false;
        if (!root) return true;
        reader.ResolveReferences(TemplateFinder(*root));
        roots.push_back(std::move(root));
        return true;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "objects") reader.Error(Sub("", key), fmt::format("unknown key \"{}\"", key));
    }
    const Json& objects = json["objects"];
    if (!objects.is_array()) {
        reader.Error("/objects", "expected an array of objects" + Got(objects));
        return true;
    }
    std::vector<std::unique_ptr<SceneObject>> built;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (auto root = reader.ReadNode(objects[i], Sub("/objects", i))) built.push_back(std::move(root));
    }
    if (reader.TooManyObjects()) return false;
    reader.ResolveReferences(SceneFinder(built));
    for (auto& root : built)
        roots.push_back(std::move(root));
    return true;
}

bool LoadSceneFile(std::string_view contentPath, Scene& scene, ContentErrors& errors) {
    AssetStore& store = scene.GetWorld() ? scene.GetWorld()->Statics<AssetStore>() : Assets();
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!BuildSceneFile(contentPath, store, roots, errors)) return false;
    scene.AttachRoots(std::move(roots));
    return true;
}

}  // namespace engine
