/*
 * Binds a clip's curves to one object tree, samples them and fires the clip's events. The
 * constructor resolves each curve once by path, component and field name, into a transform slot,
 * an object reference or a pointer into a component. Apply then samples and writes the targets
 * without searching the tree again. Curves that resolve to nothing are left out, so each target
 * remembers the index of its curve. FireEvents works apart from the targets, on a span of
 * unwrapped clip time.
 */
#include "engine/animation/clip_binding.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/animation/animation_events.h"
#include "engine/animation/warn_once.h"
#include "engine/core/behaviour.h"
#include "engine/core/field_list.h"
#include "engine/data/component_registry.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Accepts exactly one letter: "g" in "rgba" gives 1, while "rg" or an empty text gives -1.
int ChannelIndex(std::string_view text, std::string_view letters) {
    if (text.size() != 1) return -1;
    size_t at = letters.find(text[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Follows "color.a" / "record.inner.value" from a field to a float, bool or int inside it.
bool ResolvePath(FieldRef field, std::string_view rest, ClipBinding::Target& target) {
    if (rest.empty()) {
        // The path may end only on a kind that Write can store; ending on a whole colour or vector
        // fails.
        if (field.kind != FieldKind::Float && field.kind != FieldKind::Bool && field.kind != FieldKind::Int) {
            return false;
        }
        target.fieldKind = field.kind;
        target.field = field.ptr;
        return true;
    }
    // For a colour field "tint" and the path "tint.a", the caller has taken off "tint", so head is
    // "a", tail is empty and the channel is 3.
    size_t dot = rest.find('.');
    std::string_view head = rest.substr(0, dot);
    std::string_view tail = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    switch (field.kind) {
        case FieldKind::Color: {
            int channel = ChannelIndex(head, "rgba");
            if (channel < 0 || !tail.empty()) return false;
            Color& color = field.As<Color>();
            float* channels[] = {&color.r, &color.g, &color.b, &color.a};
            // The target points at the single channel inside the colour, so Write can treat it
            // like an ordinary float field.
            target.fieldKind = FieldKind::Float;
            target.field = channels[channel];
            return true;
        }
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            int size = field.kind == FieldKind::Vec2 ? 2 : field.kind == FieldKind::Vec3 ? 3 : 4;
            // Cutting the letters to the vector's size makes "z" fail on a Vec2 instead of
            // reaching past its end.
            int channel = ChannelIndex(head, std::string_view("xyzw").substr(0, size));
            if (channel < 0 || !tail.empty()) return false;
            target.fieldKind = FieldKind::Float;
            // Relies on the vector's components lying next to each other as floats, in x, y, z, w
            // order.
            target.field = static_cast<float*>(field.ptr) + channel;
            return true;
        }
        case FieldKind::Record: {
            const std::vector<NamedField> fields = ListFields(field);
            const NamedField* found = FindField(fields, head);
            return found && ResolvePath(found->field, tail, target);
        }
        default:
            return false;
    }
}

bool ResolveComponentField(Component& component, std::string_view path, ClipBinding::Target& target) {
    size_t dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    std::string_view tail = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    const std::vector<NamedField> fields = ListFields(component);
    // A listed field comes first, so a component with its own field called "enabled" has that
    // field written rather than its flag switched.
    if (const NamedField* found = FindField(fields, head)) return ResolvePath(found->field, tail, target);
    // The enabled flag of a behaviour is not a designer field, yet clips switch it.
    if (path == "enabled" && dynamic_cast<Behaviour*>(&component)) {
        target.enabledFlag = true;
        return true;
    }
    return false;
}

// If several components match the name, the first in the object's own order is used.
Component* FindComponent(SceneObject& object, std::string_view name) {
    const ComponentRegistry& registry = ComponentRegistry::Global();
    for (const auto& component : object.Components()) {
        if (registry.IsInstance(name, *component)) return component.get();
    }
    return nullptr;
}

std::string CurveLabel(const AnimationClip& clip, const ClipCurve& curve) {
    return clip.Name() + ": \"" + curve.path + "\" " + curve.component + "." + curve.field;
}

}  // namespace

ClipBinding::ClipBinding(std::shared_ptr<AnimationClip> clip, SceneObject& root, PoseWriter& writer)
    : clip_(std::move(clip)) {
    // A null clip leaves targets_ empty, so Apply does nothing.
    if (!clip_) return;
    const auto& curves = clip_->Curves();
    targets_.reserve(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& curve = curves[i];
        SceneObject* object = curve.path.empty() ? &root : root.Find(curve.path);
        // A path that finds no object is skipped without a warning, unlike a missing field or
        // renderer below.
        if (!object) continue;
        Target target;
        target.curve = i;
        target.property = curve.property;
        target.channel = curve.channel;
        switch (curve.property) {
            case ClipProperty::LocalPosition:
            case ClipProperty::LocalEulerAngles:
            case ClipProperty::LocalScale:
                target.slot = writer.SlotFor(object->GetTransform());
                target.keyObject = &object->GetTransform();
                // Together with keyObject this identifies the value being written. Channels run
                // below 4, so property value 2 with channel 1 gives 9 and meets no other pair.
                target.keyDetail =
                    static_cast<size_t>(curve.property) * 4 + static_cast<size_t>(curve.channel);
                break;
            case ClipProperty::Active:
                target.object = object;
                target.keyObject = object;
                break;
            case ClipProperty::ComponentField: {
                Component* component = FindComponent(*object, curve.component);
                if (!component || !ResolveComponentField(*component, curve.field, target)) {
                    WarnOnce("clip-field:" + CurveLabel(*clip_, curve),
                             fmt::format("animation clip {}: {} on \"{}\" has no animatable field \"{}\"",
                                         clip_->Name(), curve.component, object->Path(), curve.field));
                    continue;
                }
                target.component = component;
                // An enabled flag has no field pointer, so the component itself serves as its key.
                target.keyObject = target.enabledFlag ? static_cast<const void*>(component) : target.field;
                break;
            }
            case ClipProperty::MaterialColor: {
                Component* component = FindComponent(*object, curve.component);
                // This check is what permits the static_cast to Renderer in Write.
                if (!component || !dynamic_cast<Renderer*>(component)) {
                    WarnOnce("clip-material:" + CurveLabel(*clip_, curve),
                             fmt::format("animation clip {}: \"{}\" has no renderer {}", clip_->Name(),
                                         object->Path(), curve.component));
                    continue;
                }
                target.component = component;
                target.materialProperty = curve.field;
                target.keyObject = component;
                target.keyDetail =
                    std::hash<std::string>{}(curve.field) * 4 + static_cast<size_t>(curve.channel);
                break;
            }
        }
        targets_.push_back(std::move(target));
    }
}

float ClipBinding::Sample(const Target& target, float time) const {
    const auto& curves = clip_->Curves();
    // The index was taken at construction, so it is checked against the clip's present curve list.
    if (target.curve >= curves.size()) return 0;
    const ClipCurve& curve = curves[target.curve];
    if (target.property != ClipProperty::Active) return curve.curve.Evaluate(time);
    // The active flag steps: each key holds until the next one.
    const auto& keys = curve.curve.Keys();
    // Before the first key its value already applies, and without keys the object counts as
    // active. With keys 1 at 0 s and 0 at 0.5 s, a time of 0.49 gives 1 and 0.5 gives 0. The early
    // break needs the keys sorted by time.
    float value = keys.empty() ? 1.0f : keys.front().value;
    for (const Keyframe& key : keys) {
        if (key.time > time) break;
        value = key.value;
    }
    return value;
}

void ClipBinding::Write(const Target& target, float value, PoseWriter& writer) {
    switch (target.property) {
        case ClipProperty::LocalPosition:
        case ClipProperty::LocalEulerAngles:
        case ClipProperty::LocalScale:
            writer.Set(target.slot, target.property, target.channel, value);
            break;
        case ClipProperty::Active:
            if (SceneObject* object = target.object.Get()) {
                bool active = value > 0.5f;
                // SetActive is called only on a change, not again for each frame that holds the
                // same value.
                if (object->ActiveSelf() != active) object->SetActive(active);
            }
            break;
        case ClipProperty::ComponentField: {
            Component* component = target.component.Get();
            // target.field points into the component, so the reference must be tested before that
            // pointer is used.
            if (!component) break;
            // Sampled values are floats: flags and bools are on above 0.5, and ints round to the
            // nearest, with 2.5 giving 3. enabledFlag is set only for a Behaviour, which makes the
            // cast valid.
            if (target.enabledFlag) {
                static_cast<Behaviour*>(component)->SetEnabled(value > 0.5f);
            } else if (target.fieldKind == FieldKind::Float) {
                *static_cast<float*>(target.field) = value;
            } else if (target.fieldKind == FieldKind::Bool) {
                *static_cast<bool*>(target.field) = value > 0.5f;
            } else {
                *static_cast<int32_t*>(target.field) = static_cast<int32_t>(std::lround(value));
            }
            break;
        }
        case ClipProperty::MaterialColor: {
            auto* renderer = static_cast<Renderer*>(target.component.Get());
            Material* material = renderer ? renderer->GetMaterial() : nullptr;
            if (!material) break;
            // Each channel is a target of its own, so the colour is read, changed in one channel
            // and written back to keep the other three.
            Color color = material->GetColor(target.materialProperty, Color::Black);
            float* channels[] = {&color.r, &color.g, &color.b, &color.a};
            *channels[target.channel] = value;
            material->SetColor(target.materialProperty, color);
            break;
        }
    }
}

void ClipBinding::Apply(float time, PoseWriter& writer) const {
    for (const Target& target : targets_)
        Write(target, Sample(target, time), writer);
}

void ClipBinding::FireEvents(double from, double to, bool includeFrom, bool loop, SceneObject& object,
                             const std::function<bool()>& keepGoing) const {
    // Reverse playback fires nothing. A span of zero length fires only when its start is included,
    // as on the first step of a state.
    if (!clip_ || clip_->Events().empty() || to < from || (to == from && !includeFrom)) return;
    const auto& events = clip_->Events();
    const double length = clip_->Length();
    auto fire = [&](const ClipEvent& event) {
        if (AnimationEvents::Dispatch(object, event) == 0) {
            WarnOnce("clip-event:" + clip_->Name() + "#" + event.function,
                     fmt::format("animation clip {}: no handler \"{}\" on \"{}\"", clip_->Name(),
                                 event.function, object.Path()));
        }
        // A handler may have replaced the state or switched the object off, so the caller is asked
        // after every event.
        return keepGoing();
    };
    // The start is normally left out and the end included, so an event on a frame boundary fires
    // once: at 0.5 it belongs to the span 0.4 to 0.5 and not to 0.5 to 0.6.
    auto inSpan = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!loop || length <= 0) {
        for (const ClipEvent& event : events) {
            if (inSpan(event.time) && !fire(event)) return;
        }
        return;
    }
    // A long frame may pass several loops; a runaway span (a tiny clip, a huge step) is cut short.
    constexpr double kMaxLoopsPerSpan = 1000;
    // With a length of 1 and a span from 0.9 to 2.1, loops 0 to 2 are visited. An event at 0.5 is
    // tried at 0.5, 1.5 and 2.5, and only 1.5 fires.
    double firstLoop = std::floor(from / length);
    double lastLoop = std::min(std::floor(to / length), firstLoop + kMaxLoopsPerSpan);
    for (double loop = firstLoop; loop <= lastLoop; loop += 1) {
        for (const ClipEvent& event : events) {
            // An event beyond the clip's length would otherwise fire inside the following loop.
            if (event.time > length) continue;
            if (inSpan(loop * length + event.time) && !fire(event)) return;
        }
    }
}

}  // namespace engine
