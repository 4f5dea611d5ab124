#pragma once
// CameraShake: jolts the player's cameras for a moment (a building collapses, an aircraft
// crashes): their local positions move in their own x-y plane with an amplitude that falls
// linearly to zero, then return exactly to where they were. One per scene; a newer one replaces
// the older.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/loop/routine.h"
#include "engine/math/types.h"

namespace sniper {

class CameraShake : public engine::Behaviour {
public:
    /// The shaken transforms; the controller's main and scope cameras when this object has a
    /// CameraController.
    std::vector<engine::Ref<engine::Transform>> targets;
    /// Default length of a shake, seconds of game time.
    float duration = 0;
    /// Default amplitude, local-position units.
    float magnitude = 0;
    float constantMagnitude = 0;
    /// Keep the rest positions already recorded instead of recording them at each shake.
    bool isDoingConstantShake = false;
    /// True while a shake runs.
    bool isShaking = false;
    /// Rest local position of each target, index for index with `targets`.
    std::vector<engine::Vec3> origPositions;
    float constantPercentAmplitude = 0;

    /// The registered instance; when none is, the first one of the scene (enabled on the way).
    static CameraShake* Instance();

    /// Starts one shake unless one runs; a value of 0 or less takes the component's default.
    void Shake(float shakeDuration, float shakeMagnitude);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDeactivate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine ShakeRoutine(float shakeDuration, float shakeMagnitude);
    void RecordRestPositions();
    void Restore();
};

}  // namespace sniper
