#pragma once
// CameraInsideHider: hides a model while the main camera is inside it. The camera rig glides to
// the rifle's scope eyepiece, which lies within the rifle; drawn from there, the lens and the
// receiver would fill the screen until the zoom.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/bounds.h"

namespace engine {
class Camera;
}

namespace sniper {

class CameraInsideHider : public engine::Behaviour {
public:
    /// Deactivated while the camera's near plane reaches into any of its renderers.
    engine::Ref<engine::SceneObject> _model;

    /// True when a part of the box could be cut by the camera's near plane: the camera lies in
    /// the box grown by the distance from the camera to the near plane's corners.
    static bool NearPlaneReaches(const engine::Camera& camera, const engine::Bounds& box);

    /// After the camera rig has stepped (the rig's scene lies ahead of the levels in scene
    /// order), before the camera draws.
    void OnAfterFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    void SetModelShown(bool shown);
};

}  // namespace sniper
