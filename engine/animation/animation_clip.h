#pragma once
// AnimationClip: curves over time bound by name to an object tree, plus events that call named
// handlers. A clip is data: it is bound to a particular object tree by a ClipBinding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/curve.h"

namespace engine {

class Fields;

/// What a clip curve writes.
enum class ClipProperty {
    LocalPosition,     // channel 0..2 = x, y, z
    LocalEulerAngles,  // channel 0..2, degrees
    LocalScale,        // channel 0..2
    Active,            // the object's active flag, stepped: on above 0.5
    ComponentField,    // a reflected field of a component, by component name and field path
    MaterialColor,     // a colour property of a renderer's own material, channel 0..3 = r, g, b, a
};

struct ClipCurve {
    /// Child path below the animated object ("Panel/Title"); "" is the animated object itself.
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    int channel = 0;
    /// Registered component name (ComponentField, MaterialColor); base-class names match too.
    std::string component;
    /// ComponentField: dotted field path ("fillAmount", "color.a"); MaterialColor: the material
    /// property name ("_EmissionColor").
    std::string field;
    Curve curve;
};

/// A call at a time of the clip to every handler registered under `function` (AnimationEvents)
/// on the animated object's components.
struct ClipEvent {
    /// Seconds of clip time.
    float time = 0;
    std::string function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;

    /// "time", "function" and the parameters as "float", "int" and "string".
    void Reflect(Fields& f);
};

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 1, bool loop = false);

    /// The name states and players know the clip by (the file name without extension by default).
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Seconds; never negative.
    float Length() const { return length_; }
    void SetLength(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    /// Adds a curve written as in clip files: `property` is "localPosition.x", "localEulerAngles.y",
    /// "localScale.z", "active", or with a component "fillAmount", "color.a",
    /// "material._EmissionColor.r". Returns false (and adds nothing) for an unknown property, with
    /// the reason in `error`.
    bool AddCurve(std::string path, std::string_view property, Curve curve, std::string component = "",
                  std::string* error = nullptr);
    void AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }
    const std::vector<ClipCurve>& Curves() const { return curves_; }

    /// Keeps events ordered by time; events at the same time keep the order they were added in.
    void AddEvent(ClipEvent event);
    const std::vector<ClipEvent>& Events() const { return events_; }

    /// Reads a property text (see AddCurve) into the property, channel and field of `curve`.
    static bool ParseProperty(std::string_view property, bool hasComponent, ClipCurve& curve,
                              std::string* error);

    /// "name", "length" and "loop" as clip files name them (curves and events are read entry by
    /// entry). For building a clip from data: a length written through it is not checked.
    void Reflect(Fields& f);

private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;
};

}  // namespace engine
