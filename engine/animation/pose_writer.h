#pragma once
// PoseWriter: gathers the transform channels one evaluation writes (from one clip, or from two
// during a cross-fade) and writes each transform once at the end. It remembers the Euler angles it
// wrote last, so a rotation curve keeps its own angles instead of the ones read back from the
// quaternion (which may name the same rotation with other angles).

#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"

namespace engine {

class PoseWriter {
public:
    /// The slot of `transform`, made on first use and kept until Reset.
    int SlotFor(Transform& transform);
    /// Forgets every slot (after the object tree was re-bound).
    void Reset() { slots_.clear(); }

    /// Starts an evaluation.
    void Begin();
    /// Sets one channel of a LocalPosition, LocalEulerAngles or LocalScale property.
    void Set(int slot, ClipProperty property, int channel, float value);
    /// Writes every transform that received a channel since Begin.
    void End();

private:
    enum : unsigned { kPosition = 1, kRotation = 2, kScale = 4 };
    struct Slot {
        Ref<Transform> transform;
        unsigned dirty = 0;
        Vec3 position{0};
        Vec3 euler{0};
        Vec3 scale{1};
        bool hasWritten = false;
        Vec3 writtenEuler{0};
        Quat writtenRotation{1, 0, 0, 0};
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
