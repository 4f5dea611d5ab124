#pragma once
// CameraController: owns the main camera (on the camera rig) and the scope camera of a sniper
// level. The scope camera is never switched on: it is the aiming reference that the player's
// drags turn (optionally within angle limits) and that the rifle casts its aim ray from.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "game/combat/player_input.h"

namespace sniper {

class CameraController : public engine::Behaviour {
public:
    /// Clamp the scope camera to the angles below.
    bool _limitAngles = false;
    /// Pitch limits, degrees (negative looks up).
    float _xMinAngle = 0;
    float _xMaxAngle = 0;
    /// Yaw limits, degrees.
    float _yMinAngle = 0;
    float _yMaxAngle = 0;
    engine::Ref<PlayerInput> _playerInput;
    /// Empty in level templates: the main camera is then the camera rig's (the rig lives in the
    /// start scene, out of the template's reach).
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _scopeCamera;

    /// `_mainCamera`, else the camera of the scene's camera rig (null when there is neither).
    engine::Camera* MainCamera() const;
    engine::Camera* ScopeCamera() const { return _scopeCamera.Get(); }

    /// Turns the scope camera to look at a world point.
    void SetScopeState(engine::Vec3 target);
    /// Arrows project with the main camera again; the main camera on, the scope camera off.
    void SetDefaultState();

    void OnCreate() override;
    void OnDestroyed() override;
    void Reflect(engine::Fields& f) override;

private:
    /// Adds the pitch and yaw increments (degrees) to the scope camera, roll always 0.
    void OnEvent_InputReceived(float xInput, float yInput);
    /// `angle` (degrees, 0 … 360) folded to −180 … 180 and clamped to the limits.
    float Limit(float angle, float min, float max) const;
};

}  // namespace sniper
