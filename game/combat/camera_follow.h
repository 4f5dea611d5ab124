#pragma once
// CameraFollow: a plain follower that keeps its horizontal offset to a target; height and
// rotation are left alone.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"

namespace sniper {

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    /// Own x / z minus the target's, taken before the first frame (world units).
    float XOffset = 0;
    float ZOffset = 0;
    /// Kept for the data files; nothing reads it.
    engine::Quat rot{1, 0, 0, 0};

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
