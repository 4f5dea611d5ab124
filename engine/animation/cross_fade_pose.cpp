/*
 * Blends two bindings in two passes: first the properties that only `from` animates, then each
 * target of `to`, mixed with its partner in `from` if it has one. Prepare finds the partners, and
 * Write reuses them while it is given the same two bindings.
 */
#include "engine/animation/cross_fade_pose.h"

#include "engine/math/mathf.h"

namespace engine {

void CrossFadePose::Prepare(const ClipBinding* from, const ClipBinding* to) {
    from_ = from;
    to_ = to;
    prepared_ = true;
    match_.assign(to ? to->Targets().size() : 0, -1);
    matchedInFrom_.assign(from ? from->Targets().size() : 0, 0);
    if (!from || !to) return;
    const auto& a = from->Targets();
    const auto& b = to->Targets();
    // Tests up to every pair, 1200 for 40 targets against 30, which is why the result is kept
    // between frames.
    for (size_t j = 0; j < b.size(); ++j) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].keyObject == b[j].keyObject && a[i].keyDetail == b[j].keyDetail &&
                a[i].property == b[j].property) {
                match_[j] = static_cast<int>(i);
                matchedInFrom_[i] = 1;
                break;
            }
        }
    }
}

void CrossFadePose::Write(const ClipBinding* from, float fromTime, const ClipBinding* to, float toTime,
                          float weight, PoseWriter& writer) {
    if (!IsPreparedFor(from, to)) Prepare(from, to);
    // Keeps LerpUnclamped below from overshooting either clip's value.
    weight = Clamp01(weight);
    if (from) {
        const auto& targets = from->Targets();
        for (size_t i = 0; i < targets.size(); ++i) {
            if (!matchedInFrom_[i])
                ClipBinding::Write(targets[i], from->Sample(targets[i], fromTime), writer);
        }
    }
    if (!to) return;
    const auto& targets = to->Targets();
    for (size_t j = 0; j < targets.size(); ++j) {
        const ClipBinding::Target& target = targets[j];
        float value = to->Sample(target, toTime);
        if (match_[j] >= 0) {
            float old = from->Sample(from->Targets()[match_[j]], fromTime);
            // A flag cannot be mixed, so it switches at 0.5. Angles from 350 to 10 pass through
            // 360 instead of 180.
            if (target.property == ClipProperty::Active) {
                value = weight < 0.5f ? old : value;
            } else if (target.property == ClipProperty::LocalEulerAngles) {
                value = LerpAngle(old, value, weight);
            } else {
                value = LerpUnclamped(old, value, weight);
            }
        }
        ClipBinding::Write(target, value, writer);
    }
}

}  // namespace engine
