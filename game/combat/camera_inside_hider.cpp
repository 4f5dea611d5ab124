/*
 * Hides a model while the camera is so close that its near plane could cut into it, and shows it
 * again afterwards. After each frame the bounds of the model's renderers are tested against the
 * viewing camera, and the first one within reach is enough to hide the whole model.
 */
#include "game/combat/camera_inside_hider.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/combat/base_camera.h"

namespace sniper {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

/// The camera that draws the level: the camera rig's, else the scene's main camera.
const engine::Camera* ViewCamera() {
    if (BaseCamera* rig = BaseCamera::Instance(); rig && rig->Camera()) return rig->Camera();
    return engine::Camera::Main();
}

}  // namespace

bool CameraInsideHider::NearPlaneReaches(const engine::Camera& camera, const engine::Bounds& box) {
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : camera.nearClip * std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const float halfWidth = halfHeight * camera.Aspect();
    // This is the distance from the camera to a corner of its near plane, the farthest point of
    // that plane: near 3, half height 4 and half width 12 give 13. Growing the box by it on every
    // side makes the test independent of where the camera looks.
    const float reach =
        std::sqrt(camera.nearClip * camera.nearClip + halfHeight * halfHeight + halfWidth * halfWidth);
    const engine::Bounds grown{box.center, box.extents + engine::Vec3(reach)};
    return grown.Contains(camera.GetTransform().Position());
}

void CameraInsideHider::OnAfterFrame() {
    engine::SceneObject* model = _model.Get();
    const engine::Camera* camera = ViewCamera();
    if (!model || !camera) return;
    bool inside = false;
    for (const engine::Renderer* part : model->GetAllInChildren<engine::Renderer>(true)) {
        if (NearPlaneReaches(*camera, part->GetBounds())) {
            inside = true;
            break;
        }
    }
    SetModelShown(!inside);
}

void CameraInsideHider::SetModelShown(bool shown) {
    // Called each frame, so the object is touched only when its state has to change.
    if (engine::SceneObject* model = _model.Get(); model && model->ActiveSelf() != shown)
        model->SetActive(shown);
}

void CameraInsideHider::Reflect(engine::Fields& f) {
    f("_model", _model);
}

}  // namespace sniper
