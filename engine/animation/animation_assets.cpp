/*
 * Turns parsed JSON into animation clips and controllers, and reports each problem with its place
 * in the file instead of stopping at the first. Both loaders name the enums, read the top-level
 * record, then go through the lists entry by entry with the Read functions. Clip entries share a
 * running last time, which becomes the clip's length when the file gives none. Controller entries
 * depend on order: conditions and transitions are checked against the parameters and states
 * already added. RegisterAnimationAssets() connects the loaders to the asset store, so it has to
 * run before the store is asked for these types.
 */
#include "engine/animation/animation_assets.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/fields.h"
#include "engine/data/enum_names.h"
#include "engine/data/field_reader.h"

namespace engine {

namespace {

/// How a clip curve goes from key to key.
enum class CurveInterpolation : int32_t {
    Smooth,  // the keys' own tangents
    Linear,  // straight between keys
    Step,    // each key holds to the next
};

// Called at the start of each load, because enum fields are read by these names. Repeated calls
// are fine, as each table is registered once.
void NameEnums() {
    RegisterEnumNamesOnce<AnimatorParameterType>({{"bool", AnimatorParameterType::Bool},
                                                  {"trigger", AnimatorParameterType::Trigger},
                                                  {"int", AnimatorParameterType::Int},
                                                  {"float", AnimatorParameterType::Float}});
    // "true" and "trigger" are two words for the same mode, so after reading they cannot be told
    // apart. CheckCondition() accepts either for a bool or a trigger.
    RegisterEnumNamesOnce<ConditionMode>({{"true", ConditionMode::If},
                                          {"trigger", ConditionMode::If},
                                          {"false", ConditionMode::IfNot},
                                          {"greater", ConditionMode::Greater},
                                          {"less", ConditionMode::Less},
                                          {"equals", ConditionMode::Equals},
                                          {"notEquals", ConditionMode::NotEquals}});
    RegisterEnumNamesOnce<CurveInterpolation>({{"smooth", CurveInterpolation::Smooth},
                                               {"linear", CurveInterpolation::Linear},
                                               {"step", CurveInterpolation::Step}});
}

// A curve as files write it: the property as text, and keys with the way between them.
struct CurveFile {
    std::string path;
    std::string component;
    // Stays text here; AnimationClip::ParseProperty() turns it into the target of the clip's
    // curve.
    std::string property;
    CurveInterpolation interpolation = CurveInterpolation::Smooth;
    Curve keys;

    void Reflect(Fields& f) {
        f("path", path);
        f("component", component);
        f("property", property);
        f("interpolation", interpolation);
        f("keys", keys);
    }
};

// A controller file's own fields; its lists are read entry by entry, each entry checked against
// the ones before it.
struct ControllerFile {
    std::string defaultState;

    void Reflect(Fields& f) { f("defaultState", defaultState); }
};

// Sets the tangents on both sides of a segment to the slope of the straight line between its keys,
// which makes the cubic between them that line. For keys (0, 0), (2, 4) and (3, 1) the middle key
// gets 2 coming in and -3 going out. The outer sides of the first and last key have no neighbour
// and get 0.
void MakeLinear(std::vector<Keyframe>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        auto slope = [&](size_t a, size_t b) {
            float dt = keys[b].time - keys[a].time;
            // Two keys at the same time would divide by zero, so their slope is taken as 0.
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
    }
}

// Marks the stretch after each key as held by an infinite outgoing tangent, which relies on Curve
// reading it that way. Incoming tangents stay as the file gave them.
void MakeStep(std::vector<Keyframe>& keys) {
    for (Keyframe& key : keys)
        key.outTangent = std::numeric_limits<float>::infinity();
}

// Adds one curve to the clip, or reports why not and adds nothing. lastTime is raised only for a
// curve that is added, so a rejected one cannot lengthen the clip.
void ReadCurve(FieldReader& reader, const Json& json, const std::string& path, AnimationClip& clip,
               float& lastTime) {
    CurveFile entry;
    if (!reader.ReadRecord(entry, "curve", json, path)) return;
    // Looked up in the JSON because a missing key would otherwise reach the parser as empty text
    // and be reported less clearly.
    if (!json.contains("property")) {
        reader.Error(path, "a curve needs a \"property\"");
        return;
    }
    ClipCurve curve;
    curve.path = entry.path;
    curve.component = entry.component;
    std::string problem;
    // Fills in the property part of curve. The second argument says whether the curve names a
    // component, which decides how the property text is read.
    if (!AnimationClip::ParseProperty(entry.property, !curve.component.empty(), curve, &problem)) {
        reader.Error(FieldReader::At(path, "property"), problem);
        return;
    }
    // Works on a copy of the keys, since the two calls below rewrite tangents; the curve is then
    // built again from the result.
    std::vector<Keyframe> keys = entry.keys.Keys();
    if (entry.interpolation == CurveInterpolation::Linear) MakeLinear(keys);
    if (entry.interpolation == CurveInterpolation::Step) MakeStep(keys);
    // Takes the last key as the latest, so the keys have to be in time order. A curve without keys
    // is still added but has no say in the length.
    if (!keys.empty()) lastTime = std::max(lastTime, keys.back().time);
    curve.curve = Curve(std::move(keys));
    clip.AddCurve(std::move(curve));
}

void ReadEvent(FieldReader& reader, const Json& json, const std::string& path, AnimationClip& clip,
               float& lastTime) {
    ClipEvent event;
    if (!reader.ReadRecord(event, "event", json, path)) return;
    if (event.function.empty()) {
        reader.Error(path, "an event needs a \"function\" name");
        return;
    }
    // An event after the last key extends the clip, so that playback can reach it. The time is
    // read before the event is moved away.
    lastTime = std::max(lastTime, event.time);
    clip.AddEvent(std::move(event));
}

void ReadParameter(FieldReader& reader, const Json& json, const std::string& path,
                   AnimationController& controller) {
    AnimatorParameter parameter;
    if (!reader.ReadRecord(parameter, "parameter", json, path, {"default"})) return;
    if (parameter.name.empty()) {
        reader.Error(path, "a parameter needs a \"name\"");
        return;
    }
    // Without this check a missing type would silently leave the parameter with the type it was
    // constructed with.
    if (!json.contains("type")) {
        reader.Error(path, "a parameter needs a \"type\" (\"bool\", \"trigger\", \"int\" or \"float\")");
        return;
    }
    // The default's type follows the parameter's, which may come later in the file.
    if (auto value = json.find("default"); value != json.end()) {
        const std::string at = FieldReader::At(path, "default");
        // Each type reads into its own field, so a default of the wrong kind is reported at its
        // own path. The parameter is added even then, which spares the conditions that name it a
        // second error.
        switch (parameter.type) {
            case AnimatorParameterType::Bool:
                reader.ReadValue(MakeFieldRef(parameter.boolValue), "default", *value, at);
                break;
            case AnimatorParameterType::Trigger:
                reader.Error(at, "a trigger has no default");
                break;
            case AnimatorParameterType::Int:
                reader.ReadValue(MakeFieldRef(parameter.intValue), "default", *value, at);
                break;
            case AnimatorParameterType::Float:
                reader.ReadValue(MakeFieldRef(parameter.floatValue), "default", *value, at);
                break;
        }
    }
    controller.AddParameter(std::move(parameter));
}

void ReadState(FieldReader& reader, const Json& json, const std::string& path,
               AnimationController& controller) {
    // A state with a bad value is still added (reported), so the transitions that name it hold.
    AnimatorState state;
    reader.ReadRecord(state, "state", json, path, {"loop"});
    // The result of ReadRecord() is ignored on purpose so far, but an entry that is not an object
    // has nothing to build a state from.
    if (!json.is_object()) return;
    if (state.name.empty()) {
        reader.Error(path, "a state needs a \"name\"");
        return;
    }
    // Transitions find states by name, so names must be unique. The first state keeps the name and
    // the later one is dropped.
    if (controller.FindState(state.name) >= 0) {
        reader.Error(FieldReader::At(path, "name"), "a second state named \"" + state.name + "\"");
        return;
    }
    // Read apart from the record so that state.loop is assigned only from a proper bool; an absent
    // or malformed value leaves it as constructed.
    if (auto value = json.find("loop"); value != json.end()) {
        bool loop = false;
        if (reader.ReadValue(MakeFieldRef(loop), "loop", *value, FieldReader::At(path, "loop")))
            state.loop = loop;
    }
    controller.AddState(std::move(state));
}

/// Whether the condition names a parameter of the controller with a mode (and value) that fits it.
bool CheckCondition(FieldReader& reader, const AnimatorCondition& condition, const Json& json,
                    const std::string& path, const AnimationController& controller) {
    if (!json.contains("parameter")) {
        reader.Error(path, "a condition needs a \"parameter\"");
        return false;
    }
    int parameter = controller.FindParameter(condition.parameter);
    // A negative index means not found. It has to be caught here, before the index is used on the
    // parameter list.
    if (parameter < 0) {
        reader.Error(FieldReader::At(path, "parameter"), "no parameter \"" + condition.parameter + "\"");
        return false;
    }
    const AnimatorParameterType type = controller.Parameters()[parameter].type;
    const ConditionMode mode = condition.mode;
    const bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    // Numbers take the comparing modes, bools take true and false, and triggers take only the
    // trigger mode. So "greater" fits a float but not a bool, and "false" on a trigger is refused
    // because a trigger can only be tested for being set.
    const bool fits = numeric ? mode != ConditionMode::If && mode != ConditionMode::IfNot
                              : mode == ConditionMode::If ||
                                    (mode == ConditionMode::IfNot && type == AnimatorParameterType::Bool);
    if (!fits) {
        reader.Error(FieldReader::At(path, "mode"),
                     numeric ? "expected \"greater\", \"less\", \"equals\" or \"notEquals\" for a number"
                     : type == AnimatorParameterType::Bool ? "expected \"true\" or \"false\" for a bool"
                                                           : "expected \"trigger\" for a trigger");
        return false;
    }
    // A comparison needs something to compare with, and a silent starting value would hide the
    // omission. Bools and triggers carry their whole test in the mode.
    if (numeric && !json.contains("value")) {
        reader.Error(path, "a number condition needs a \"value\"");
        return false;
    }
    return true;
}

void ReadTransition(FieldReader& reader, const Json& json, const std::string& path,
                    AnimationController& controller) {
    // A transition with a bad value is left out: half read, it would fire at the wrong time.
    AnimatorTransition transition;
    if (!reader.ReadRecord(transition, "transition", json, path)) return;
    // Errors are collected rather than returned on, so one load reports a wrong "from", a wrong
    // "to" and each bad condition together.
    bool bad = false;
    if (transition.from != AnimatorTransition::kAnyState && controller.FindState(transition.from) < 0) {
        reader.Error(FieldReader::At(path, "from"),
                     "no state \"" + transition.from + "\" (\"*\" is any state)");
        bad = true;
    }
    if (controller.FindState(transition.to) < 0) {
        reader.Error(FieldReader::At(path, "to"), "no state \"" + transition.to + "\"");
        bad = true;
    }
    const std::string conditionsPath = FieldReader::At(path, "conditions");
    for (size_t i = 0; i < transition.conditions.size(); ++i) {
        // The read conditions and the JSON array are walked by the same index, which holds because
        // the record was read in full. The JSON is passed along to tell a missing key from a
        // default value.
        if (!CheckCondition(reader, transition.conditions[i], json.at("conditions")[i],
                            FieldReader::At(conditionsPath, i), controller))
            bad = true;
    }
    // Such a transition has nothing that says when to fire. When a state name was already
    // reported, this second message is left out.
    if (transition.conditions.empty() && !transition.hasExitTime && !bad) {
        reader.Error(path, "a transition needs conditions or an exit time");
        bad = true;
    }
    if (!bad) controller.AddTransition(std::move(transition));
}

}  // namespace

// Returns null only when the JSON is not an object. Other problems go to errors and the clip comes
// back without the entries that failed, so callers must look at errors to know whether it is
// complete.
std::shared_ptr<AnimationClip> LoadAnimationClip(const Json& json, std::string_view file,
                                                 ContentErrors& errors) {
    NameEnums();
    FieldReader reader(std::string(file), nullptr, errors);
    if (!reader.ExpectObject(json, "a clip object")) return nullptr;
    // The clip is named after its file without folder or extension, so "clips/run.json" gives
    // "run". The length of 0 is a placeholder until the end of this function.
    auto clip = std::make_shared<AnimationClip>(std::filesystem::path(file).stem().string(), 0.0f);
    reader.ReadRecord(*clip, "clip", json, "", {"curves", "events"});
    float lastTime = 0;
    reader.ForEachElement(json, "curves", "", [&](const Json& value, const std::string& path) {
        ReadCurve(reader, value, path, *clip, lastTime);
    });
    reader.ForEachElement(json, "events", "", [&](const Json& value, const std::string& path) {
        ReadEvent(reader, value, path, *clip, lastTime);
    });
    // Without a length of its own, the clip lasts to its last key or event.
    auto given = json.find("length");
    // With the last key at 1.5 and an event at 2, a missing or non-number length gives 2. A length
    // of 1 is kept although keys lie beyond it, and -1 is reported and replaced by 2.
    if (given == json.end() || !given->is_number()) {
        clip->SetLength(lastTime);
    } else if (clip->Length() < 0) {
        reader.Error("/length", "expected a length of 0 seconds or more");
        clip->SetLength(lastTime);
    }
    return clip;
}

// Uses the global asset store when store is null. Like the clip loader it returns null only for
// JSON that is not an object, and otherwise a controller holding what could be read.
std::shared_ptr<AnimationController> LoadAnimationController(const Json& json, std::string_view file,
                                                             ContentErrors& errors, AssetStore* store) {
    NameEnums();
    FieldReader reader(std::string(file), store ? store : &Assets(), errors);
    if (!reader.ExpectObject(json, "a controller object")) return nullptr;
    ControllerFile own;
    reader.ReadRecord(own, "controller", json, "", {"parameters", "states", "transitions"});
    auto controller = std::make_shared<AnimationController>();
    // Parameters and states first: conditions and transitions name them.
    reader.ForEachElement(json, "parameters", "", [&](const Json& value, const std::string& path) {
        ReadParameter(reader, value, path, *controller);
    });
    reader.ForEachElement(json, "states", "", [&](const Json& value, const std::string& path) {
        ReadState(reader, value, path, *controller);
    });
    // SetDefaultState() does its work inside the condition, and only if the file gives a string.
    // It looks the name up among the states, so it has to follow the loop that adds them.
    if (auto given = json.find("defaultState");
        given != json.end() && given->is_string() && !controller->SetDefaultState(own.defaultState)) {
        reader.Error("/defaultState", "no state \"" + own.defaultState + "\"");
    }
    // Comes last because a transition is checked against the finished lists, which lets the file
    // itself write its sections in any order.
    reader.ForEachElement(json, "transitions", "", [&](const Json& value, const std::string& path) {
        ReadTransition(reader, value, path, *controller);
    });
    return controller;
}

void RegisterAnimationAssets() {
    AssetStore::RegisterLoader(
        typeid(AnimationClip),
        [](const LoadRequest& request, ContentErrors& errors) -> std::shared_ptr<Asset> {
            // The request carries no JSON when the file was not read as such. The loader then
            // reports that and returns null instead of following the null pointer.
            if (!request.json) {
                ReportContentError(errors, std::string(request.path), "", "expected a JSON clip file");
                return nullptr;
            }
            return LoadAnimationClip(*request.json, request.path, errors);
        });
    AssetStore::RegisterLoader(
        typeid(AnimationController),
        [](const LoadRequest& request, ContentErrors& errors) -> std::shared_ptr<Asset> {
            if (!request.json) {
                ReportContentError(errors, std::string(request.path), "", "expected a JSON controller file");
                return nullptr;
            }
            return LoadAnimationController(*request.json, request.path, errors, request.store);
        });
    // Ties each content folder to the asset type its files hold.
    AssetStore::RegisterContentFolder("clips", typeid(AnimationClip));
    AssetStore::RegisterContentFolder("controllers", typeid(AnimationController));
}

}  // namespace engine
