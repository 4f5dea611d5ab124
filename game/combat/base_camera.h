#pragma once
// BaseCamera: the camera rig of a sniper level, a follower that carries the main camera. One
// per scene: a rig created later takes over and the older rig's component is destroyed.

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/combat/base_follower.h"

namespace sniper {

class BaseCamera : public BaseFollower {
public:
    /// The registered rig; when none is (or it was destroyed), the first rig of the scene.
    static BaseCamera* Instance();

    /// The camera on the rig's own scene object (null when it has none).
    engine::Camera* Camera() const { return _camera.Get(); }

    void OnCreate() override;

private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace sniper
