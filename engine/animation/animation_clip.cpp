/*
 * Turns the property text of a curve into a target kind, field name and channel, and stores a
 * clip's curves and events. The text form of AddCurve runs everything through ParseProperty first
 * and appends only on success, while the overload that takes a finished ClipCurve skips that
 * parsing. Curves stay in the order they were added, but events are placed by time as they arrive.
 * The Reflect methods pair fields with the names used in clip files.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/core/fields.h"

namespace engine {

void AnimationClip::Reflect(Fields& f) {
    f("name", name_);
    f("length", length_);
    f("loop", loop_);
}

void ClipEvent::Reflect(Fields& f) {
    f("time", time);
    f("function", function);
    f("float", floatParameter);
    f("int", intParameter);
    f("string", stringParameter);
}

namespace {

int AxisChannel(std::string_view axis) {
    if (axis == "x") return 0;
    if (axis == "y") return 1;
    if (axis == "z") return 2;
    return -1;
}

int ColorChannel(std::string_view channel) {
    if (channel == "r") return 0;
    if (channel == "g") return 1;
    if (channel == "b") return 2;
    if (channel == "a") return 3;
    return -1;
}

// Lets a parser set the reason and return false in one statement; a null `error` just drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), loop_(loop) {
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    // With zero as the first argument, a NaN length also becomes 0, because the comparison with it
    // is false.
    length_ = std::max(0.0f, seconds);
}

bool AnimationClip::ParseProperty(std::string_view property, bool hasComponent, ClipCurve& curve,
                                  std::string* error) {
    if (hasComponent) {
        constexpr std::string_view kMaterial = "material.";
        if (property.starts_with(kMaterial)) {
            std::string_view rest = property.substr(kMaterial.size());
            // Splits at the last dot, so the colour property name may itself contain dots:
            // "_EmissionColor.r" gives field "_EmissionColor" and channel 0.
            size_t dot = rest.rfind('.');
            int channel = dot == std::string_view::npos ? -1 : ColorChannel(rest.substr(dot + 1));
            // A missing dot already gave channel -1; a dot at 0 means an empty property name, as
            // in "material..r".
            if (channel < 0 || dot == 0) {
                return Fail(error, "expected \"material.<colour property>.<r|g|b|a>\", got \"" +
                                       std::string(property) + "\"");
            }
            curve.property = ClipProperty::MaterialColor;
            curve.field = std::string(rest.substr(0, dot));
            curve.channel = channel;
            return true;
        }
        if (property.empty()) return Fail(error, "expected a field name");
        curve.property = ClipProperty::ComponentField;
        curve.field = std::string(property);
        curve.channel = 0;
        return true;
    }
    if (property == "active") {
        curve.property = ClipProperty::Active;
        curve.channel = 0;
        return true;
    }
    // Splits at the first dot, so "localPosition.y.z" leaves "y.z" as the axis and is rejected.
    size_t dot = property.find('.');
    std::string_view head = property.substr(0, dot);
    int channel = dot == std::string_view::npos ? -1 : AxisChannel(property.substr(dot + 1));
    std::optional<ClipProperty> kind;
    if (head == "localPosition") kind = ClipProperty::LocalPosition;
    if (head == "localEulerAngles" || head == "localRotation") kind = ClipProperty::LocalEulerAngles;
    if (head == "localScale") kind = ClipProperty::LocalScale;
    if (!kind || channel < 0) {
        return Fail(
            error,
            "expected localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z or active, got \"" +
                std::string(property) + "\"");
    }
    // `curve` is written only once the whole text has been accepted, so a failed parse leaves it
    // unchanged.
    curve.property = *kind;
    curve.channel = channel;
    return true;
}

bool AnimationClip::AddCurve(std::string path, std::string_view property, Curve curve, std::string component,
                             std::string* error) {
    ClipCurve entry;
    if (!ParseProperty(property, !component.empty(), entry, error)) return false;
    entry.path = std::move(path);
    entry.component = std::move(component);
    entry.curve = std::move(curve);
    curves_.push_back(std::move(entry));
    return true;
}

void AnimationClip::AddEvent(ClipEvent event) {
    // Finds the first event strictly later than the new one: adding 0.5 to 0.1, 0.5, 0.9 inserts
    // before 0.9.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const ClipEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

}  // namespace engine
