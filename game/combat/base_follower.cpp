/*
 * Moves and turns its own transform after a target, in the update phase that updateType selects.
 * TickFollow makes sure there is a target and a matching offset, then Follow asks DesiredPosition
 * and DesiredRotation for the goal of the current followMode and approaches it as the calculation
 * modes say. Position comes first, because _directionLookAt is worked out from the new position
 * and then used for this step's rotation and the next step's orbit. OnFirstFrame prepares the
 * offset, radius and direction.
 */
#include "game/combat/base_follower.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/foundation/functions.h"
#include "game/foundation/generalized_func.h"

namespace sniper {

using engine::Quat;
using engine::Vec3;

// The new target differs from _lastTarget, so the next step measures the offset again if
// useOffsetStart is set. Without an instant move the present gap is kept, for instance (0, 3, 0)
// for a follower three units above. After an instant move the gap is zero unless either has moved
// since. A null target makes the follower fall back to its own transform.
void BaseFollower::SetTarget(engine::Transform* newTarget, bool isInstantMove) {
    target = newTarget;
    if (isInstantMove && newTarget) GetTransform().SetPose(newTarget->Position(), newTarget->Rotation());
}

void BaseFollower::ChangeSmooth(float newSpeedPosition, float newSpeedRotation) {
    speedPosition = newSpeedPosition;
    speedRotation = newSpeedRotation;
}

void BaseFollower::ChangeCalculationModes(CalculationMode pos, CalculationMode rot) {
    calculationModePosition = pos;
    calculationModeRotation = rot;
}

void BaseFollower::OnCreate() {
    if (!target) target = &GetTransform();
    // Marks the target as known, so the first step does not measure the offset again after
    // OnFirstFrame has done so.
    _lastTarget = target;
}

void BaseFollower::OnFirstFrame() {
    const engine::Transform& followed = target ? *target : GetTransform();
    const Vec3 own = GetTransform().Position();
    if (useOffsetStart) {
        _offsetPosition = own - followed.Position();
        // The starting distance replaces the designer's radius here: an offset of (0, 3, -4) gives
        // an orbit of radius 5.
        if (followMode == FollowMode::RotateAround) radius = engine::Magnitude(_offsetPosition);
    } else {
        _offsetPosition = Vec3{0.0f};
    }
    // Points from the follower to the target. It is refreshed only while radius is above 0, a
    // condition that LookAt mode depends on as well.
    if (radius > 0) _directionLookAt = engine::Normalized(followed.Position() - own);
}

void BaseFollower::OnFrame() {
    if (updateType == UpdateType::EveryFrame) TickFollow(engine::World::Current().GetClock().frameTime);
}

void BaseFollower::OnAfterFrame() {
    if (updateType == UpdateType::AfterFrame) TickFollow(engine::World::Current().GetClock().frameTime);
}

void BaseFollower::OnPhysicsStep() {
    // Inside a physics step the clock's frame time is the step length.
    if (updateType == UpdateType::PhysicsStep) TickFollow(engine::World::Current().GetClock().frameTime);
}

void BaseFollower::TickFollow(float stepLength) {
    if (!target) target = &GetTransform();
    // Catches every change of target, including one written straight to the field and the fallback
    // above, whose offset comes out as zero.
    if (target != _lastTarget) {
        _offsetPosition = useOffsetStart ? GetTransform().Position() - target->Position() : Vec3{0.0f};
        _lastTarget = target;
    }
    Follow(target->Position(), target->Rotation(), stepLength);
}

void BaseFollower::Follow(Vec3 targetPosition, Quat targetRotation, float stepLength) {
    _absSpeedPosition = std::fabs(speedPosition);
    _absSpeedRotation = std::fabs(speedRotation);
    engine::Transform& self = GetTransform();

    const Vec3 current = self.Position();
    const Vec3 desired = DesiredPosition(current, targetPosition);
    // RigidMount keeps this value and so lands on the goal in one step.
    Vec3 next = desired;
    switch (calculationModePosition) {
        case CalculationMode::Lerp:
            // The speed is a share of the remaining way per second: 5 with a step of 0.02 covers a
            // tenth of it. The clamp stops a long step from overshooting.
            next = current + (desired - current) * engine::Clamp01(stepLength * _absSpeedPosition);
            break;
        case CalculationMode::MoveTowards:
            // Here the speed is the largest distance per step, not per second, so the pace follows
            // the step rate. The rotation below treats its speed the same way.
            next = engine::MoveTowards(current, desired, _absSpeedPosition);
            break;
        case CalculationMode::Slerp:
            next = engine::Slerp(current, desired, _absSpeedPosition * stepLength);
            break;
        case CalculationMode::RigidMount:
            break;
    }
    self.SetPosition(next);
    if (radius > 0) _directionLookAt = engine::Normalized(targetPosition - next);

    const Quat rotation = self.Rotation();
    Quat desiredRotation = targetRotation;
    // Without a radius, RotateAround has no direction to face, so the rotation is left untouched.
    if (!DesiredRotation(rotation, targetRotation, desiredRotation)) return;
    Quat turned = desiredRotation;
    switch (calculationModeRotation) {
        case CalculationMode::Lerp:
            turned = engine::Lerp(rotation, desiredRotation, engine::Clamp01(stepLength * _absSpeedRotation));
            break;
        case CalculationMode::MoveTowards:
            turned = engine::RotateTowards(rotation, desiredRotation, _absSpeedRotation);
            break;
        case CalculationMode::Slerp:
            // Unlike the position, not scaled by the step length.
            turned = engine::Slerp(rotation, desiredRotation, engine::Clamp01(_absSpeedRotation));
            break;
        case CalculationMode::RigidMount:
            break;
    }
    self.SetRotation(turned);
}

Vec3 BaseFollower::DesiredPosition(Vec3 current, Vec3 targetPosition) const {
    switch (followMode) {
        case FollowMode::Default:
        case FollowMode::LookAt:
            return Functions::Equate(current, targetPosition + _offsetPosition, followAxesPosition);
        case FollowMode::RotateAround: {
            // The orbit advances by a fixed angle per step, not scaled by the step length.
            Quat orbit = engine::Euler(
                Functions::Equate(Functions::CreateUniformVector(_absSpeedRotation), followAxesRotation));
            // The angle was built from the absolute speed, so the sign only picks the direction.
            // The inverse undoes the whole turn even when several axes take part, which negating
            // the angles would not do in general.
            if (speedRotation < 0) orbit = engine::Inverse(orbit);
            // The negated direction leads from the target back to the follower, and is turned and
            // then stretched to the radius. With the target at the origin, radius 5 and direction
            // (0, 0, 1), an orbit without a turn gives (0, 0, -5).
            return targetPosition + engine::Rotate(orbit, -_directionLookAt) * radius;
        }
        case FollowMode::Free:
            // Free ignores the offset and goes to the target's own position.
            return targetPosition;
    }
    return targetPosition;
}

bool BaseFollower::DesiredRotation(Quat current, Quat targetRotation, Quat& desired) {
    switch (followMode) {
        case FollowMode::Default:
            desired = engine::Euler(Functions::Equate(
                engine::EulerAngles(current), engine::EulerAngles(targetRotation), followAxesRotation));
            return true;
        case FollowMode::LookAt:
            desired = engine::Euler(Functions::Equate(
                engine::EulerAngles(current), engine::EulerAngles(engine::LookRotation(_directionLookAt)),
                followAxesRotation));
            return true;
        case FollowMode::RotateAround:
            if (radius == 0) return false;
            desired = engine::LookRotation(_directionLookAt, Functions::NewNormVector(followAxesRotation));
            return true;
        case FollowMode::Free:
            desired = FreeRotation(current, targetRotation);
            return true;
    }
    desired = targetRotation;
    return true;
}

// The target's rotation is the goal except during a drag that began off the UI. The starting step
// only records the pointer and the present angles; later steps work out the whole drag from that
// record, so no error builds up. After release the goal is the target's rotation again.
Quat BaseFollower::FreeRotation(Quat current, Quat targetRotation) {
    const engine::Input& input = engine::Input::Get();
    // A step that missed the press (a physics-step follower in a frame without steps) starts
    // the drag at the first step that sees the pointer held.
    if (input.PointerPressed() || (input.PointerHeld() && !isManualRotate)) {
        // Checked once per drag, so one that began on the UI stays ignored after the pointer
        // leaves it.
        _clickOnUI = GeneralizedFunc::IsPointerOverUIObject();
        _startInputPos = Vec3(input.PointerPosition(), 0.0f);
        isManualRotate = true;
        const Vec3 euler = engine::EulerAngles(current);
        _angTemp = {euler.x, euler.y};
        return targetRotation;
    }
    if (input.PointerHeld()) {
        if (_clickOnUI) return targetRotation;
        const engine::Screen& screen = engine::World::Current().GetScreen();
        const engine::Vec2 pointer = input.PointerPosition();
        // A drag across the full screen is worth 180 degrees: 250 pixels to the right on a width
        // of 1000 adds 45.
        _ang.x = (pointer.x - _startInputPos.x) * 180.0f / static_cast<float>(screen.width);
        _ang.y = (pointer.y - _startInputPos.y) * -180.0f / static_cast<float>(screen.height);
        // The axes cross over: sideways movement turns about y and vertical movement about x, each
        // added to the angle held at the start.
        return engine::Euler(_ang.y + _angTemp.x, _ang.x + _angTemp.y, 0.0f);
    }
    if (input.PointerReleased()) {
        // Lets the next held pointer count as a new drag, even if its press is missed.
        isManualRotate = false;
        _clickOnUI = false;
    }
    return targetRotation;
}

void BaseFollower::Reflect(engine::Fields& f) {
    f("target", target);
    f("speedPosition", speedPosition);
    f("speedRotation", speedRotation);
    f("useOffsetStart", useOffsetStart);
    f("followAxesPosition", followAxesPosition);
    f("followAxesRotation", followAxesRotation);
    f("calculationModePosition", calculationModePosition);
    f("calculationModeRotation", calculationModeRotation);
    f("followMode", followMode);
    f("updateType", updateType);
    f("radius", radius);
}

}  // namespace sniper
