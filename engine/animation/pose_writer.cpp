/*
 * Collects channel values in one slot per transform, then writes each touched transform once. An
 * evaluation calls Begin, then Set for each channel, then End; the bits in dirty tell which
 * properties a slot has received. Slots are not removed one by one, so their numbers hold until
 * Reset.
 */
#include "engine/animation/pose_writer.h"

#include "engine/math/quaternion.h"

namespace engine {

int PoseWriter::SlotFor(Transform& transform) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].transform.Get() == &transform) return static_cast<int>(i);
    }
    Slot slot;
    slot.transform = &transform;
    slots_.push_back(slot);
    return static_cast<int>(slots_.size() - 1);
}

void PoseWriter::Begin() {
    for (Slot& slot : slots_)
        slot.dirty = 0;
}

void PoseWriter::Set(int slot, ClipProperty property, int channel, float value) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    Slot& s = slots_[slot];
    Transform* transform = s.transform.Get();
    if (!transform) return;
    switch (property) {
        case ClipProperty::LocalPosition:
            // The first channel loads the current value, so channels without a curve keep theirs:
            // setting y to 5 on (1, 2, 3) writes (1, 5, 3).
            if (!(s.dirty & kPosition)) s.position = transform->LocalPosition();
            s.position[channel] = value;
            s.dirty |= kPosition;
            break;
        case ClipProperty::LocalEulerAngles:
            if (!(s.dirty & kRotation)) {
                // Keep our own angles while nobody else turned the object since we wrote them.
                bool untouched = s.hasWritten && transform->LocalRotation() == s.writtenRotation;
                s.euler = untouched ? s.writtenEuler : transform->LocalEulerAngles();
            }
            s.euler[channel] = value;
            s.dirty |= kRotation;
            break;
        case ClipProperty::LocalScale:
            if (!(s.dirty & kScale)) s.scale = transform->LocalScale();
            s.scale[channel] = value;
            s.dirty |= kScale;
            break;
        default:
            break;
    }
}

void PoseWriter::End() {
    for (Slot& s : slots_) {
        if (!s.dirty) continue;
        Transform* transform = s.transform.Get();
        // The transform may have been destroyed since Set; Begin clears the bits left behind.
        if (!transform) continue;
        if (s.dirty & kPosition) transform->SetLocalPosition(s.position);
        if (s.dirty & kRotation) {
            transform->SetLocalRotation(Euler(s.euler));
            s.hasWritten = true;
            s.writtenEuler = s.euler;
            // Read back from the transform, so the exact comparison in Set is made with the value
            // the transform itself reports.
            s.writtenRotation = transform->LocalRotation();
        }
        if (s.dirty & kScale) transform->SetLocalScale(s.scale);
        s.dirty = 0;
    }
}

}  // namespace engine
