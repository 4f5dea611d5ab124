#include "engine/animation/animation_assets.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "engine/data/content_error.h"

namespace engine {

namespace {

std::string Got(const Json& value) {
    return ", got " + DescribeJson(value);
}

std::string Pointer(std::string_view parent, std::string_view key) {
    std::string path(parent);
    AppendJsonPointer(path, key);
    return path;
}

std::string Pointer(std::string_view parent, size_t index) {
    std::string path(parent);
    AppendJsonPointer(path, index);
    return path;
}

// Reads the members of one JSON object with typed getters that report what was expected.
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string path, std::string_view file, ContentErrors& errors)
        : object_(object), path_(std::move(path)), file_(file), errors_(errors) {}

    void Error(std::string_view key, std::string message) const {
        ReportContentError(errors_, file_, key.empty() ? path_ : Pointer(path_, key), std::move(message));
    }
    const Json* Find(std::string_view key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string At(std::string_view key) const { return Pointer(path_, key); }

    bool Number(std::string_view key, float& out) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_number()) {
            Error(key, "expected a number" + Got(*value));
            return false;
        }
        out = value->get<float>();
        return true;
    }
    bool Integer(std::string_view key, int& out) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_number_integer()) {
            Error(key, "expected an integer" + Got(*value));
            return false;
        }
        out = value->get<int>();
        return true;
    }
    bool Bool(std::string_view key, bool& out) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_boolean()) {
            Error(key, "expected true or false" + Got(*value));
            return false;
        }
        out = value->get<bool>();
        return true;
    }
    bool String(std::string_view key, std::string& out) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_string()) {
            Error(key, "expected a string" + Got(*value));
            return false;
        }
        out = value->get<std::string>();
        return true;
    }
    /// Reports keys outside `known` (typos would otherwise be silently ignored).
    void CheckKeys(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                Error(key, "unknown key \"" + key + "\"");
        }
    }

private:
    const Json& object_;
    std::string path_;
    std::string file_;
    ContentErrors& errors_;
};

template <class Visit>
void ForEachElement(const ObjectReader& reader, std::string_view key, Visit&& visit) {
    const Json* list = reader.Find(key);
    if (!list) return;
    if (!list->is_array()) {
        reader.Error(key, "expected an array" + Got(*list));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i)
        visit((*list)[i], Pointer(reader.At(key), i));
}

std::optional<Keyframe> ReadKey(const Json& value) {
    if (value.is_array()) {
        if (value.size() != 2 && value.size() != 4) return std::nullopt;
        float parts[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return std::nullopt;
            parts[i] = value[i].get<float>();
        }
        return Keyframe{parts[0], parts[1], parts[2], parts[3]};
    }
    if (!value.is_object()) return std::nullopt;
    Keyframe key;
    bool hasTime = false;
    bool hasValue = false;
    for (const auto& [name, part] : value.items()) {
        if (!part.is_number()) return std::nullopt;
        float number = part.get<float>();
        if (name == "time") {
            key.time = number;
            hasTime = true;
        } else if (name == "value") {
            key.value = number;
            hasValue = true;
        } else if (name == "inTangent") {
            key.inTangent = number;
        } else if (name == "outTangent") {
            key.outTangent = number;
        } else {
            return std::nullopt;
        }
    }
    if (!hasTime || !hasValue) return std::nullopt;
    return key;
}

void MakeLinear(std::vector<Keyframe>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        auto slope = [&](size_t a, size_t b) {
            float dt = keys[b].time - keys[a].time;
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
    }
}

void MakeStep(std::vector<Keyframe>& keys) {
    for (Keyframe& key : keys)
        key.outTangent = std::numeric_limits<float>::infinity();
}

void ReadCurve(const Json& json, const std::string& path, std::string_view file, ContentErrors& errors,
               AnimationClip& clip, float& lastTime) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), path, "expected a curve object" + Got(json));
        return;
    }
    ObjectReader r(json, path, file, errors);
    r.CheckKeys({"path", "component", "property", "interpolation", "keys"});
    ClipCurve curve;
    r.String("path", curve.path);
    r.String("component", curve.component);
    std::string property;
    if (!r.String("property", property)) {
        if (!r.Find("property")) r.Error("", "a curve needs a \"property\"");
        return;
    }
    std::string problem;
    if (!AnimationClip::ParseProperty(property, !curve.component.empty(), curve, &problem)) {
        r.Error("property", problem);
        return;
    }
    std::string interpolation = "smooth";
    r.String("interpolation", interpolation);
    if (interpolation != "smooth" && interpolation != "linear" && interpolation != "step") {
        r.Error("interpolation",
                "expected \"smooth\", \"linear\" or \"step\", got \"" + interpolation + "\"");
        interpolation = "smooth";
    }
    std::vector<Keyframe> keys;
    ForEachElement(r, "keys", [&](const Json& value, const std::string& keyPath) {
        std::optional<Keyframe> key = ReadKey(value);
        if (!key) {
            ReportContentError(
                errors, std::string(file), keyPath,
                "expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value]" +
                    Got(value));
            return;
        }
        keys.push_back(*key);
    });
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (interpolation == "linear") MakeLinear(keys);
    if (interpolation == "step") MakeStep(keys);
    if (!keys.empty()) lastTime = std::max(lastTime, keys.back().time);
    curve.curve = Curve(std::move(keys));
    clip.AddCurve(std::move(curve));
}

void ReadEvent(const Json& json, const std::string& path, std::string_view file, ContentErrors& errors,
               AnimationClip& clip, float& lastTime) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), path, "expected an event object" + Got(json));
        return;
    }
    ObjectReader r(json, path, file, errors);
    r.CheckKeys({"time", "function", "float", "int", "string"});
    ClipEvent event;
    if (!r.String("function", event.function) || event.function.empty()) {
        r.Error("", "an event needs a \"function\" name");
        return;
    }
    r.Number("time", event.time);
    r.Number("float", event.floatParameter);
    r.Integer("int", event.intParameter);
    r.String("string", event.stringParameter);
    lastTime = std::max(lastTime, event.time);
    clip.AddEvent(std::move(event));
}

std::optional<AnimatorParameterType> ParameterType(std::string_view text) {
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "float") return AnimatorParameterType::Float;
    return std::nullopt;
}

std::optional<ConditionMode> ReadMode(std::string_view text) {
    if (text == "true" || text == "trigger") return ConditionMode::If;
    if (text == "false") return ConditionMode::IfNot;
    if (text == "greater") return ConditionMode::Greater;
    if (text == "less") return ConditionMode::Less;
    if (text == "equals") return ConditionMode::Equals;
    if (text == "notEquals") return ConditionMode::NotEquals;
    return std::nullopt;
}

void ReadParameter(const Json& json, const std::string& path, std::string_view file, ContentErrors& errors,
                   AnimationController& controller) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), path, "expected a parameter object" + Got(json));
        return;
    }
    ObjectReader r(json, path, file, errors);
    r.CheckKeys({"name", "type", "default"});
    AnimatorParameter parameter;
    std::string type;
    if (!r.String("name", parameter.name) || parameter.name.empty()) {
        r.Error("", "a parameter needs a \"name\"");
        return;
    }
    r.String("type", type);
    std::optional<AnimatorParameterType> kind = ParameterType(type);
    if (!kind) {
        r.Error("type", "expected \"bool\", \"trigger\", \"int\" or \"float\", got \"" + type + "\"");
        return;
    }
    parameter.type = *kind;
    switch (*kind) {
        case AnimatorParameterType::Bool:
            r.Bool("default", parameter.boolValue);
            break;
        case AnimatorParameterType::Trigger:
            if (r.Find("default")) r.Error("default", "a trigger has no default");
            break;
        case AnimatorParameterType::Int:
            r.Integer("default", parameter.intValue);
            break;
        case AnimatorParameterType::Float:
            r.Number("default", parameter.floatValue);
            break;
    }
    controller.AddParameter(std::move(parameter));
}

void ReadState(const Json& json, const std::string& path, std::string_view file, ContentErrors& errors,
               AnimationController& controller, AssetStore& store) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), path, "expected a state object" + Got(json));
        return;
    }
    ObjectReader r(json, path, file, errors);
    r.CheckKeys({"name", "clip", "speed", "speedParameter", "loop"});
    AnimatorState state;
    if (!r.String("name", state.name) || state.name.empty()) {
        r.Error("", "a state needs a \"name\"");
        return;
    }
    if (controller.FindState(state.name) >= 0) {
        r.Error("name", "a second state named \"" + state.name + "\"");
        return;
    }
    std::string clipPath;
    if (const Json* clip = r.Find("clip"); clip && !clip->is_null() && r.String("clip", clipPath)) {
        state.clip = store.Load<AnimationClip>(clipPath, errors);
        if (!state.clip) r.Error("clip", "cannot load the clip \"" + clipPath + "\"");
    }
    r.Number("speed", state.speed);
    r.String("speedParameter", state.speedParameter);
    bool loop = false;
    if (r.Bool("loop", loop)) state.loop = loop;
    controller.AddState(std::move(state));
}

void ReadTransition(const Json& json, const std::string& path, std::string_view file, ContentErrors& errors,
                    AnimationController& controller) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), path, "expected a transition object" + Got(json));
        return;
    }
    ObjectReader r(json, path, file, errors);
    r.CheckKeys(
        {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransition transition;
    r.String("from", transition.from);
    r.String("to", transition.to);
    bool bad = false;
    if (transition.from != AnimatorTransition::kAnyState && controller.FindState(transition.from) < 0) {
        r.Error("from", "no state \"" + transition.from + "\" (\"*\" is any state)");
        bad = true;
    }
    if (controller.FindState(transition.to) < 0) {
        r.Error("to", "no state \"" + transition.to + "\"");
        bad = true;
    }
    ForEachElement(r, "conditions", [&](const Json& value, const std::string& conditionPath) {
        if (!value.is_object()) {
            ReportContentError(errors, std::string(file), conditionPath,
                               "expected a condition object" + Got(value));
            bad = true;
            return;
        }
        ObjectReader c(value, conditionPath, file, errors);
        c.CheckKeys({"parameter", "mode", "value"});
        AnimatorCondition condition;
        if (!c.String("parameter", condition.parameter)) {
            c.Error("", "a condition needs a \"parameter\"");
            bad = true;
            return;
        }
        int parameter = controller.FindParameter(condition.parameter);
        if (parameter < 0) {
            c.Error("parameter", "no parameter \"" + condition.parameter + "\"");
            bad = true;
            return;
        }
        AnimatorParameterType type = controller.Parameters()[parameter].type;
        std::string modeText;
        bool hasMode = c.String("mode", modeText);
        std::optional<ConditionMode> mode = hasMode ? ReadMode(modeText) : std::optional(ConditionMode::If);
        bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        bool fits = mode && (numeric ? *mode != ConditionMode::If && *mode != ConditionMode::IfNot
                                     : *mode == ConditionMode::If || (*mode == ConditionMode::IfNot &&
                                                                      type == AnimatorParameterType::Bool));
        if (!fits) {
            c.Error("mode",
                    numeric ? "expected \"greater\", \"less\", \"equals\" or \"notEquals\" for a number"
                    : type == AnimatorParameterType::Bool ? "expected \"true\" or \"false\" for a bool"
                                                          : "expected \"trigger\" for a trigger");
            bad = true;
            return;
        }
        condition.mode = *mode;
        if (numeric && !c.Number("value", condition.threshold)) {
            if (!c.Find("value")) c.Error("", "a number condition needs a \"value\"");
            bad = true;
            return;
        }
        transition.conditions.push_back(std::move(condition));
    });
    r.Bool("hasExitTime", transition.hasExitTime);
    r.Number("exitTime", transition.exitTime);
    r.Number("duration", transition.duration);
    r.Number("offset", transition.offset);
    r.Bool("canTransitionToSelf", transition.canTransitionToSelf);
    if (transition.conditions.empty() && !transition.hasExitTime && !bad) {
        r.Error("", "a transition needs conditions or an exit time");
        bad = true;
    }
    if (!bad) controller.AddTransition(std::move(transition));
}

}  // namespace

std::shared_ptr<AnimationClip> LoadAnimationClip(const Json& json, std::string_view file,
                                                 ContentErrors& errors) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), "", "expected a clip object" + Got(json));
        return nullptr;
    }
    ObjectReader r(json, "", file, errors);
    r.CheckKeys({"name", "length", "loop", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    std::string name = std::filesystem::path(file).stem().string();
    r.String("name", name);
    clip->SetName(name);
    bool loop = false;
    if (r.Bool("loop", loop)) clip->SetLoop(loop);
    float lastTime = 0;
    ForEachElement(r, "curves", [&](const Json& value, const std::string& path) {
        ReadCurve(value, path, file, errors, *clip, lastTime);
    });
    ForEachElement(r, "events", [&](const Json& value, const std::string& path) {
        ReadEvent(value, path, file, errors, *clip, lastTime);
    });
    float length = lastTime;
    if (r.Number("length", length) && length < 0) {
        r.Error("length", "expected a length of 0 seconds or more");
        length = lastTime;
    }
    clip->SetLength(length);
    return clip;
}

std::shared_ptr<AnimationController> LoadAnimationController(const Json& json, std::string_view file,
                                                             ContentErrors& errors, AssetStore* store) {
    if (!json.is_object()) {
        ReportContentError(errors, std::string(file), "", "expected a controller object" + Got(json));
        return nullptr;
    }
    AssetStore& assets = store ? *store : Assets();
    ObjectReader r(json, "", file, errors);
    r.CheckKeys({"parameters", "defaultState", "states", "transitions"});
    auto controller = std::make_shared<AnimationController>();
    // Parameters and states first: conditions and transitions name them.
    ForEachElement(r, "parameters", [&](const Json& value, const std::string& path) {
        ReadParameter(value, path, file, errors, *controller);
    });
    ForEachElement(r, "states", [&](const Json& value, const std::string& path) {
        ReadState(value, path, file, errors, *controller, assets);
    });
    std::string defaultState;
    if (r.String("defaultState", defaultState) && !controller->SetDefaultState(defaultState)) {
        r.Error("defaultState", "no state \"" + defaultState + "\"");
    }
    ForEachElement(r, "transitions", [&](const Json& value, const std::string& path) {
        ReadTransition(value, path, file, errors, *controller);
    });
    return controller;
}

void RegisterAnimationAssets() {
    AssetStore::RegisterLoader(
        typeid(AnimationClip),
        [](const LoadRequest& request, ContentErrors& errors) -> std::shared_ptr<Asset> {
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
    AssetStore::RegisterContentFolder("clips", typeid(AnimationClip));
    AssetStore::RegisterContentFolder("controllers", typeid(AnimationController));
}

}  // namespace engine
