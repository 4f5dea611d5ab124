#pragma once
// CameraMover: the menu camera (the view of the level outside the rifle scope). It glides toward
// a target transform, or back to its remembered default view, by frame-rate-independent
// smoothing; a level's camera point makes it jump there and keep following it.

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class CameraMover : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "CameraMover";
    using Debug = DebugLog<CameraMover>;

    /// Remembered default view (world).
    engine::Vec3 defaultPosition{0, 0, 0};
    engine::Quat defaultRotation{1, 0, 0, 0};
    /// When set a target is never counted as reached, so the camera keeps following it.
    bool isAlwaysMoving = true;
    /// Smoothing rate per second: the share of the remaining way covered is frame time x smooth.
    float smooth = 1;
    /// Arrival threshold (world units; compared with the squared distance for targets).
    float reachDistance = 0.05f;
    /// Initial target (designer-set).
    engine::Ref<engine::Transform> defaultViewTr;
    bool isMove = false;
    bool isMoveToDefaultPosition = false;
    engine::Ref<engine::Transform> currentTarget;

    /// The instance; the first access finds it and sets it up. Null when the scene has none.
    static CameraMover* Instance();

    /// Glides to `_targetT` at `speed` (-1: the default rate); with `isInstantMove` the camera
    /// takes the target's pose at once.
    void SetAndMoveToTarget(engine::Transform* _targetT, bool isInstantMove, float speed);
    void AttachToPlayerCameraTr(engine::Transform* playerCameraTr);
    void MoveAtDefaultPosition();
    /// The camera takes `view`'s world pose at once and keeps it as the default view.
    void SetAsDefaultPosition(engine::Transform* view);
    void ChangeDefaultSpeed(float speed);
    /// Activates the camera's scene object.
    void Enable();
    /// Deactivates the camera's scene object.
    void Disable();

    void OnCreate() override;
    void OnAfterFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    static CameraMover* Init();
    void Initialize();
    /// One smoothing step toward a pose; lands exactly on it when the step covers the way.
    void StepToward(engine::Vec3 position, engine::Quat rotation);

    engine::Ref<engine::Transform> cameraTr;
    float defaultSmooth = 1;
};

}  // namespace sniper
