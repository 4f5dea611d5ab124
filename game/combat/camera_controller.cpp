/*
 * Sets up a level's main camera and turns the scope camera from player input. Creation hands the
 * main camera to the arrow pointer, enables it and subscribes to input; each input event then
 * reads the scope camera's angles, adds the increments, limits them and writes them back. No
 * angles are stored here: the scope camera's transform is the state that SetScopeState and the
 * input share.
 */
#include "game/combat/camera_controller.h"

#include "engine/core/fields.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/actors/arrow_pointer.h"
#include "game/combat/base_camera.h"

namespace sniper {

engine::Camera* CameraController::MainCamera() const {
    if (engine::Camera* camera = _mainCamera.Get()) return camera;
    BaseCamera* rig = BaseCamera::Instance();
    return rig ? rig->Camera() : nullptr;
}

void CameraController::OnCreate() {
    engine::Camera* main = MainCamera();
    if (ArrowPointer* arrows = ArrowPointer::Instance()) {
        arrows->SetCamera(main);
        arrows->SetEnabled(true);
    }
    if (main) main->SetEnabled(true);
    if (_scopeCamera) _scopeCamera->SetEnabled(false);
    if (_playerInput) {
        _playerInput->InputReceived.Add(*this, [this](float x, float y) { OnEvent_InputReceived(x, y); });
    }
}

void CameraController::OnDestroyed() {
    // The subscribed handler uses this object, so it has to go when the object does.
    if (_playerInput) _playerInput->InputReceived.Remove(*this);
}

void CameraController::SetScopeState(engine::Vec3 target) {
    if (_scopeCamera) _scopeCamera->GetTransform().LookAt(target);
}

void CameraController::SetDefaultState() {
    engine::Camera* main = MainCamera();
    if (ArrowPointer* arrows = ArrowPointer::Instance()) arrows->SetCamera(main);
    if (main) main->SetEnabled(true);
    if (_scopeCamera) _scopeCamera->SetEnabled(false);
}

// Folding comes first because Euler angles are read back as 0 to 360. With limits of −20 and 20, a
// pitch of 350 plus an input of 5 gives 355, which folds to −5 and is kept; unfolded it would be
// clamped to 20.
float CameraController::Limit(float angle, float min, float max) const {
    if (angle > 180.0f) angle -= 360.0f;
    return _limitAngles ? engine::Clamp(angle, min, max) : engine::Clamp(angle, -360.0f, 360.0f);
}

void CameraController::OnEvent_InputReceived(float xInput, float yInput) {
    if (!_scopeCamera) return;
    engine::Transform& scope = _scopeCamera->GetTransform();
    const engine::Vec3 euler = scope.EulerAngles();
    const float pitch = Limit(euler.x + xInput, _xMinAngle, _xMaxAngle);
    const float yaw = Limit(euler.y + yInput, _yMinAngle, _yMaxAngle);
    scope.SetRotation(engine::Euler(pitch, yaw, 0.0f));
}

void CameraController::Reflect(engine::Fields& f) {
    f("_limitAngles", _limitAngles);
    f("_xMinAngle", _xMinAngle);
    f("_xMaxAngle", _xMaxAngle);
    f("_yMinAngle", _yMinAngle);
    f("_yMaxAngle", _yMaxAngle);
    f("_playerInput", _playerInput);
    f("_mainCamera", _mainCamera);
    f("_scopeCamera", _scopeCamera);
}

}  // namespace sniper
