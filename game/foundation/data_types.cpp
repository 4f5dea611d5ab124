/*
 * Walks the fields that a reflect function names and applies one operation to each binding found:
 * save its name, load its object in one of three ways, or rename the bound object after the field.
 * Each entry point first collects the fields into a list, then WalkTool or WalkRename sorts them:
 * bindings are acted on, lists and plain records are descended into, and the rest is logged as
 * ignored. A binding has the same field kind as a plain record and is told apart by announcing
 * itself when reflected, so that test comes first in both walks.
 */
#include "game/foundation/data_types.h"

#include <fmt/format.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/component_registry.h"
#include "engine/log/log.h"
#include "game/foundation/binding.h"

namespace sniper {

namespace {

// The name is an own copy, while the field still points into the reflected object, so an entry is
// usable only as long as that object lives and stays in place.
struct Entry {
    std::string name;
    engine::FieldRef field;
};

// Lists the fields a Reflect call names, and notes a binding that announces itself instead.
class Collector final : public Binding::Walker {
public:
    std::vector<Entry> entries;
    // Stays null when the reflected record announces no binding; this is how AsBinding tells the
    // two apart.
    Binding* binding = nullptr;

    void Field(std::string_view name, engine::FieldRef field) override {
        entries.push_back({std::string(name), field});
    }
    void OnBinding(Binding& announced) override { binding = &announced; }
};

std::vector<Entry> FieldsOf(const DataTypes::Reflector& reflect) {
    Collector collector;
    reflect(collector);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it the whole list would be copied.
    return std::move(collector.entries);
}

// Expects a field of kind Record, which the callers test before they come here.
std::vector<Entry> FieldsOfRecord(const engine::FieldRef& record) {
    Collector collector;
    record.info->recordReflect(record.ptr, collector);
    return std::move(collector.entries);
}

Binding* AsBinding(const engine::FieldRef& field) {
    if (field.kind != engine::FieldKind::Record) return nullptr;
    Collector probe;
    // The record is reflected just to see whether it announces itself, and the fields collected on
    // the way are dropped. A plain record is therefore reflected a second time when it is walked.
    field.info->recordReflect(field.ptr, probe);
    return probe.binding;
}

// The name of a value's type in the "Ignored" lines; "???" for an empty reference.
std::string TypeName(const engine::FieldRef& field) {
    using engine::FieldKind;
    switch (field.kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int32";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "Vec2";
        case FieldKind::Vec3:
            return "Vec3";
        case FieldKind::Vec4:
            return "Vec4";
        case FieldKind::Quat:
            return "Quat";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Curve:
            return "Curve";
        case FieldKind::ObjectRef: {
            engine::Object* object = field.info->refGet(field.ptr);
            if (!object) return "???";
            if (dynamic_cast<engine::SceneObject*>(object)) return "SceneObject";
            if (dynamic_cast<engine::Transform*>(object)) return "Transform";
            if (auto* component = dynamic_cast<engine::Component*>(object)) {
                // A component without a registered name falls through to the plain "Component".
                std::string_view name = engine::ComponentRegistry::Global().NameOf(*component);
                if (!name.empty()) return std::string(name);
            }
            return "Component";
        }
        case FieldKind::Asset:
            return field.info->assetGet(field.ptr) ? "asset" : "???";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
    }
    return "???";
}

enum class Tool { SaveName, LoadByName, LoadByRoot, LoadByParent };

void ApplyToBinding(Tool tool, Binding& binding, std::string_view resolvedName) {
    if (tool == Tool::SaveName) {
        engine::Log::Info("{0} SaveName", binding.KindName());
    } else {
        // All three load tools log the same text; the switch below decides which one runs.
        engine::Log::Info("{0} LoadByName", binding.KindName());
    }
    switch (tool) {
        case Tool::SaveName:
            binding.SaveName();
            break;
        case Tool::LoadByName:
            binding.LoadByName();
            break;
        case Tool::LoadByRoot:
            binding.LoadByRootChildName(resolvedName);
            break;
        case Tool::LoadByParent:
            binding.LoadByParentChildName(resolvedName);
            break;
    }
}

void LogIgnored(Tool tool, const engine::FieldRef& field) {
    engine::Log::Info("{0}{1}", TypeName(field), tool == Tool::SaveName ? " IgnoredSave" : " IgnoredLoad");
}

// Declared ahead because ApplyToElement and WalkTool call each other for records inside lists.
void WalkTool(Tool tool, const std::vector<Entry>& fields, std::string_view nameOfMono,
              std::string_view name);

// A list element is handed to the tool like a component of its own: a binding is resolved, a
// record's fields are walked.
void ApplyToElement(Tool tool, const engine::FieldRef& element, std::string_view resolvedName) {
    if (Binding* binding = AsBinding(element)) {
        ApplyToBinding(tool, *binding, resolvedName);
    } else if (element.kind == engine::FieldKind::Record) {
        WalkTool(tool, FieldsOfRecord(element), resolvedName, {});
    } else {
        // A list held directly in another list also ends here: it is logged, not descended into.
        LogIgnored(tool, element);
    }
}

// The name is settled once and handed down unchanged. With `nameOfMono` "Shop" and an empty `name`
// it is "Shop"; a nested record gets "Shop" as `nameOfMono` and again an empty `name`, so its
// bindings use "Shop" too.
void WalkTool(Tool tool, const std::vector<Entry>& fields, std::string_view nameOfMono,
              std::string_view name) {
    // The root and parent tools take the given name, or the caller's when none is given.
    const std::string resolved(name.empty() ? nameOfMono : name);
    for (const Entry& entry : fields) {
        const engine::FieldRef& field = entry.field;
        if (Binding* binding = AsBinding(field)) {
            ApplyToBinding(tool, *binding, resolved);
        } else if (field.kind == engine::FieldKind::List) {
            engine::Log::Info("ListExtraction {0}", entry.name);
            // The size is read once, so the list must keep its length while its elements are
            // handled.
            const size_t count = field.info->listSize(field.ptr);
            for (size_t i = 0; i < count; ++i)
                ApplyToElement(tool, field.info->listElement(field.ptr, i), resolved);
        } else if (field.kind == engine::FieldKind::Record) {
            engine::Log::Info("SerializableClassExtraction {0}", entry.name);
            WalkTool(tool, FieldsOfRecord(field), resolved, {});
        } else {
            LogIgnored(tool, field);
        }
    }
}

// Leaves a binding without an object alone. Otherwise the object and the stored name both get the
// new name before LoadByName runs, so the two agree at that point.
void RenameBinding(Binding& binding, std::string_view fieldName, std::string_view forListOnly) {
    engine::SceneObject* object = binding.BoundObject();
    if (!object) return;
    std::string newName = DataTypes::ScriptName(fieldName, forListOnly);
    engine::Log::Info(newName);
    object->SetName(newName);
    binding.m_nameOfObject = newName;
    binding.LoadByName();
}

void WalkRename(const std::vector<Entry>& fields, std::string_view forListOnly) {
    for (const Entry& entry : fields) {
        const engine::FieldRef& field = entry.field;
        if (Binding* binding = AsBinding(field)) {
            // The suffix given to this walk reaches the bindings that stand directly among these
            // fields.
            RenameBinding(*binding, entry.name, forListOnly);
        } else if (field.kind == engine::FieldKind::List) {
            engine::Log::Info("ListExtraction {0}", entry.name);
            const size_t count = field.info->listSize(field.ptr);
            for (size_t i = 0; i < count; ++i) {
                // Elements have no field name of their own, so the index tells them apart: the
                // first binding in `m_buttons` becomes "Buttons (0)".
                const std::string suffix = fmt::format(" ({0})", i);
                engine::FieldRef element = field.info->listElement(field.ptr, i);
                if (Binding* elementBinding = AsBinding(element)) {
                    RenameBinding(*elementBinding, entry.name, suffix);
                } else if (element.kind == engine::FieldKind::Record) {
                    // Inside a record element the record's own field names are used with the
                    // element's index: `m_icon` in element 2 becomes "Icon (2)".
                    WalkRename(FieldsOfRecord(element), suffix);
                } else {
                    engine::Log::Info("{0} IgnoredRename", TypeName(element));
                }
            }
        } else if (field.kind == engine::FieldKind::Record) {
            engine::Log::Info("SerializableClassExtraction {0}", entry.name);
            // A record field starts over with an empty suffix, whatever suffix this walk was
            // given.
            WalkRename(FieldsOfRecord(field), {});
        } else {
            engine::Log::Info("{0} IgnoredRename", TypeName(field));
        }
    }
}

}  // namespace

// Removes each "m_" in the field name, not just a leading one, then adds the suffix, drops one
// leading underscore and capitalises the first character. `m_playButton` becomes "PlayButton" and
// `_count` becomes "Count".
std::string DataTypes::ScriptName(std::string_view fieldName, std::string_view forListOnly) {
    std::string name;
    name.reserve(fieldName.size() + forListOnly.size());
    for (size_t i = 0; i < fieldName.size(); ++i) {
        if (fieldName.compare(i, 2, "m_") == 0) {
            // Together with the loop's own step this skips both characters of the "m_".
            ++i;
            continue;
        }
        name.push_back(fieldName[i]);
    }
    name += forListOnly;
    // The name can be empty here, for instance from a field called just "m_" with no suffix, and
    // front() on an empty string is undefined.
    if (!name.empty() && name.front() == '_') name.erase(0, 1);
    if (!name.empty())
        name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

void DataTypes::GetNamesAll(const Reflector& mono) {
    // Both names stay empty because saving does not use the resolved name; the same holds for
    // loading by name.
    WalkTool(Tool::SaveName, FieldsOf(mono), {}, {});
}

void DataTypes::FindByNamesAll(const Reflector& mono) {
    WalkTool(Tool::LoadByName, FieldsOf(mono), {}, {});
}

void DataTypes::FindByRootNamesChildren(std::string_view nameOfMono, const Reflector& mono,
                                        std::string_view rootName) {
    // An empty `rootName` makes the walk fall back to `nameOfMono`.
    WalkTool(Tool::LoadByRoot, FieldsOf(mono), nameOfMono, rootName);
}

void DataTypes::FindByParentNamesChildren(std::string_view nameOfMono, const Reflector& mono,
                                          std::string_view parentName) {
    WalkTool(Tool::LoadByParent, FieldsOf(mono), nameOfMono, parentName);
}

void DataTypes::RenameObjectsLikeScriptNames(const Reflector& mono, std::string_view forListOnly) {
    // `forListOnly` ends up on bindings that are direct fields of `mono`; list elements get their
    // index instead.
    WalkRename(FieldsOf(mono), forListOnly);
}

}  // namespace sniper
