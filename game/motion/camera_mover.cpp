/*
 * Moves the camera after each frame toward a target or its default view for as long as isMove is
 * set. The public calls mostly choose the destination and rate and raise flags; OnAfterFrame reads
 * them, takes one StepToward and clears isMove on arrival. Instance and OnCreate both lead to
 * Init, so setup does not depend on which comes first.
 */
#include "game/motion/camera_mover.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<CameraMover>;
}

CameraMover* CameraMover::Instance() {
    if (CameraMover* instance = Single::Recorded()) return instance;
    return Init();
}

CameraMover* CameraMover::Init() {
    return Single::Get([](CameraMover& mover) { mover.Initialize(); });
}

void CameraMover::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

void CameraMover::Initialize() {
    cameraTr = &GetTransform();
    currentTarget = defaultViewTr;
    // Saved before SetAndMoveToTarget can overwrite smooth, so that a speed of -1 can bring the
    // configured rate back.
    defaultSmooth = smooth;
    // Passing its own transform leaves the camera in place and records the present pose as the
    // default view.
    SetAsDefaultPosition(&GetTransform());
    SetEnabled(true);
}

void CameraMover::SetAndMoveToTarget(engine::Transform* _targetT, bool isInstantMove, float speed) {
    Debug::D("SetAndMoveToTarget {0}", _targetT ? _targetT->Owner().Name() : std::string("null"));
    // The rate stays in smooth until the next call, so MoveAtDefaultPosition glides at whichever
    // speed was set last.
    smooth = speed == -1.0f ? defaultSmooth : speed;
    currentTarget = _targetT;
    isMove = true;
    isMoveToDefaultPosition = false;
    // The jump leaves isMove set, so OnAfterFrame goes on following the target when isAlwaysMoving
    // is on.
    if (isInstantMove && _targetT) GetTransform().SetPose(_targetT->Position(), _targetT->Rotation());
}

void CameraMover::AttachToPlayerCameraTr(engine::Transform* playerCameraTr) {
    Debug::D("AttachToPlayerCameraTr {0}",
             playerCameraTr ? playerCameraTr->Owner().Name() : std::string("null"));
    SetAndMoveToTarget(playerCameraTr, true, -1);
}

void CameraMover::MoveAtDefaultPosition() {
    Debug::D("MoveAtDefaultPosition");
    isMove = true;
    isMoveToDefaultPosition = true;
}

void CameraMover::SetAsDefaultPosition(engine::Transform* view) {
    Debug::D("SetAsDefaultPosition");
    if (!view) return;
    const engine::Vec3 position = view->Position();
    const engine::Quat rotation = view->Rotation();
    GetTransform().SetPose(position, rotation);
    defaultPosition = position;
    defaultRotation = rotation;
}

void CameraMover::ChangeDefaultSpeed(float speed) {
    Debug::D("ChangeDefaultSpeed {0}", speed);
    // Leaves smooth alone, so a glide under way keeps its rate; the new default applies from the
    // next SetAndMoveToTarget with -1.
    defaultSmooth = speed;
}

void CameraMover::Enable() {
    Debug::D("Enable");
    Owner().SetActive(true);
}

void CameraMover::Disable() {
    Debug::D("Disable");
    Owner().SetActive(false);
}

void CameraMover::StepToward(engine::Vec3 position, engine::Quat rotation) {
    engine::Transform& camera = GetTransform();
    // At smooth 3 and a frame of 0.02 s the step covers 6% of the remaining way. The upper limit
    // prevents overshooting on a long frame.
    const float t = std::clamp(engine::World::Current().GetClock().frameTime * smooth, 0.0f, 1.0f);
    if (t >= 1.0f) {
        camera.SetPose(position, rotation);
        return;
    }
    const engine::Vec3 current = camera.Position();
    camera.SetPose(current + (position - current) * t, engine::Lerp(camera.Rotation(), rotation, t));
}

void CameraMover::OnAfterFrame() {
    if (!isMove) return;
    engine::Transform* target = currentTarget.Get();
    if (!target) {
        isMove = false;
        return;
    }
    const engine::Vec3 position = GetTransform().Position();
    if (isMoveToDefaultPosition) {
        // isAlwaysMoving has no say here: the return glide ends once within reachDistance, without
        // snapping to the exact pose.
        if (glm::distance(position, defaultPosition) > reachDistance) {
            StepToward(defaultPosition, defaultRotation);
        } else {
            isMove = false;
        }
        return;
    }
    const engine::Vec3 toTarget = target->Position() - position;
    // The squared length is compared, so a reachDistance of 0.05 means arrival at about 0.22
    // units.
    const bool reached = !isAlwaysMoving && glm::dot(toTarget, toTarget) < reachDistance;
    if (reached) {
        isMove = false;
        return;
    }
    StepToward(target->Position(), target->Rotation());
}

void CameraMover::Reflect(engine::Fields& f) {
    f("isAlwaysMoving", isAlwaysMoving);
    f("smooth", smooth);
    f("reachDistance", reachDistance);
    f("defaultViewTr", defaultViewTr);
}

}  // namespace sniper
