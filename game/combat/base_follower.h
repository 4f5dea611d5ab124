#pragma once
// BaseFollower: moves its own scene object towards a target transform, each step by a chosen
// interpolation, following position and rotation on chosen axes only. It can also orbit the
// target or let the player turn it by dragging (Free mode). The camera rig is one.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "game/foundation/axes.h"

namespace sniper {

/// How a follower interpolates towards its goal.
enum class CalculationMode : int32_t {
    RigidMount = 0,  // the goal at once
    Lerp = 1,
    MoveTowards = 2,
    Slerp = 3,
};

/// What a follower follows and how.
enum class FollowMode : int32_t {
    Default = 0,
    LookAt = 1,
    RotateAround = 2,
    Free = 3,
};

/// When a follower steps.
enum class UpdateType : int32_t {
    EveryFrame = 0,
    AfterFrame = 1,   // after all per-frame updates
    PhysicsStep = 2,  // every physics step, with the step length
};

class BaseFollower : public engine::Behaviour {
public:
    using CalculationMode = sniper::CalculationMode;
    using FollowMode = sniper::FollowMode;
    using UpdateType = sniper::UpdateType;

    /// What is followed; empty means the follower's own transform (it stays put).
    engine::Ref<engine::Transform> target;
    /// Position smoothing speed; its absolute value is used.
    float speedPosition = 2;
    /// Rotation smoothing speed; its absolute value is used, its sign sets the orbit direction.
    float speedRotation = 2;
    /// Keep the offset to the target that exists when following (a target) starts.
    bool useOffsetStart = true;
    Axes followAxesPosition = Axes::XYZ;
    /// Euler components that follow; in RotateAround the orbit axis.
    Axes followAxesRotation = Axes::XYZ;
    CalculationMode calculationModePosition = CalculationMode::Lerp;
    CalculationMode calculationModeRotation = CalculationMode::Lerp;
    FollowMode followMode = FollowMode::Default;
    UpdateType updateType = UpdateType::AfterFrame;
    /// Orbit radius (world units); above 0 it also keeps the look direction up to date.
    float radius = 0;

    /// True while the player drags in Free mode (written by the follower only).
    bool isManualRotate = false;

    /// Follows `newTarget` from the next step on; with `isInstantMove` the follower takes the
    /// target's world pose now.
    void SetTarget(engine::Transform* newTarget, bool isInstantMove);
    void ChangeSmooth(float newSpeedPosition, float newSpeedRotation);
    void ChangeCalculationModes(CalculationMode pos, CalculationMode rot);

    /// Unit direction from the follower to the target (zero until radius > 0 set it).
    engine::Vec3 DirectionLookAt() const { return _directionLookAt; }
    /// The offset kept to the target (world units).
    engine::Vec3 OffsetPosition() const { return _offsetPosition; }

    void OnCreate() override;
    /// Takes the start offset (and the orbit radius) against the target.
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;
    void Reflect(engine::Fields& f) override;

protected:
    /// One step of the follower's loop: picks up target changes, then follows the target.
    void TickFollow(float stepLength);
    /// One step towards the given world pose instead of the target's.
    void Follow(engine::Vec3 targetPosition, engine::Quat targetRotation, float stepLength);

    engine::Ref<engine::Transform> _lastTarget;

private:
    engine::Vec3 DesiredPosition(engine::Vec3 current, engine::Vec3 targetPosition) const;
    /// False when the rotation is to be left as it is this step.
    bool DesiredRotation(engine::Quat current, engine::Quat targetRotation, engine::Quat& desired);
    engine::Quat FreeRotation(engine::Quat current, engine::Quat targetRotation);

    engine::Vec3 _offsetPosition{0.0f};
    engine::Vec3 _directionLookAt{0.0f};
    engine::Vec3 _startInputPos{0.0f};
    engine::Vec2 _angTemp{0.0f};
    engine::Vec2 _ang{0.0f};
    float _absSpeedPosition = 0;
    float _absSpeedRotation = 0;
    bool _clickOnUI = false;
};

}  // namespace sniper
