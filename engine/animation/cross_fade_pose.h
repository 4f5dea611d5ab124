#pragma once
// CrossFadePose: writes the blend of two bound clips. A property that both clips animate moves
// from the first clip's value to the second's by the weight (angles the short way round, the
// active flag switching at half way); a property that only one clip animates takes that clip's
// value.

#include <vector>

#include "engine/animation/clip_binding.h"
#include "engine/animation/pose_writer.h"

namespace engine {

class CrossFadePose {
public:
    /// Pairs the properties of two bindings; call again whenever either binding was rebuilt.
    void Prepare(const ClipBinding* from, const ClipBinding* to);
    bool IsPreparedFor(const ClipBinding* from, const ClipBinding* to) const {
        return prepared_ && from_ == from && to_ == to;
    }
    void Invalidate() { prepared_ = false; }

    /// Writes `from` at `fromTime` blended with `to` at `toTime`; weight 0 is all `from`, 1 all
    /// `to`. Either binding may be null. Transform channels wait for writer.End().
    void Write(const ClipBinding* from, float fromTime, const ClipBinding* to, float toTime, float weight,
               PoseWriter& writer);

private:
    const ClipBinding* from_ = nullptr;
    const ClipBinding* to_ = nullptr;
    bool prepared_ = false;
    /// For each target of `to`, the index of the same property in `from`, or -1.
    std::vector<int> match_;
    std::vector<char> matchedInFrom_;
};

}  // namespace engine
