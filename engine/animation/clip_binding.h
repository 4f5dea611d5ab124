#pragma once
// ClipBinding: one clip's curves resolved against one object tree — which transform, object,
// component field or material colour each curve writes. Names are looked up once, when binding;
// evaluation only samples the curves and writes through the resolved targets.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/pose_writer.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class ClipBinding {
public:
    /// What one bound curve writes.
    struct Target {
        /// Index of the curve in the clip.
        size_t curve = 0;
        ClipProperty property = ClipProperty::LocalPosition;
        int channel = 0;
        /// Transform channels: the writer's slot.
        int slot = -1;
        /// Active flag: the object.
        Ref<SceneObject> object;
        /// Field or material: the component that holds it (writes stop when it is gone).
        Ref<Component> component;
        /// Field: its kind (Float, Bool, Int) and address inside the component; null with
        /// `enabled` for a behaviour's enabled flag.
        FieldKind fieldKind = FieldKind::Float;
        void* field = nullptr;
        bool enabledFlag = false;
        /// Material colour: the property name ("_EmissionColor").
        std::string materialProperty;
        /// The same property written by two clips has the same key (cross-fades blend by it).
        const void* keyObject = nullptr;
        size_t keyDetail = 0;
    };

    ClipBinding() = default;
    /// Resolves the clip's curves below `root`. Curves whose object is missing are left out;
    /// an unknown component or field is warned about once.
    ClipBinding(std::shared_ptr<AnimationClip> clip, SceneObject& root, PoseWriter& writer);

    const AnimationClip* Clip() const { return clip_.get(); }
    const std::vector<Target>& Targets() const { return targets_; }

    /// The target's curve at `time` (seconds of clip time).
    float Sample(const Target& target, float time) const;
    /// Writes a value through a target (transform channels go to the writer).
    static void Write(const Target& target, float value, PoseWriter& writer);
    /// Samples and writes every target at `time`; transform channels wait for writer.End().
    void Apply(float time, PoseWriter& writer) const;

    /// Calls the clip's events in time order for the clip time span (from, to] — [from, to] when
    /// `includeFrom` — on `object`'s components. Times are unwrapped: with `loop` the events fire
    /// once per loop passed. `keepGoing` is asked after each call; false stops the rest (the
    /// object was destroyed or its animation changed). Backward spans fire nothing.
    void FireEvents(double from, double to, bool includeFrom, bool loop, SceneObject& object,
                    const std::function<bool()>& keepGoing) const;

private:
    std::shared_ptr<AnimationClip> clip_;
    std::vector<Target> targets_;
};

}  // namespace engine
