/*
 * Requests only set a flag, whether they come from Shot() or the space key, and the work waits for
 * OnAfterRender, when the frame has been drawn. Capture then creates a texture of the current
 * screen size, keeps it as the last capture and hands the same texture to the raw images that are
 * set.
 */
#include "game/combat/camera_shot.h"

#include "engine/core/fields.h"
#include "engine/core/single_instance.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/render/render_module.h"
#include "game/ui/canvas_extension.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<CameraShot>;
}

CameraShot* CameraShot::Instance() {
    return Single::Get([](CameraShot&) {});
}

void CameraShot::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Instance(); });
}

void CameraShot::Shot() {
    grab = true;
}

void CameraShot::OnFrame() {
    if (engine::Input::Get().GetKeyDown(engine::Key::Space)) grab = true;
}

void CameraShot::OnAfterRender() {
    if (grab) Capture();
}

void CameraShot::Capture() {
    engine::World& world = engine::World::Current();
    // Read again at each capture, so after a resolution change the texture, the read rectangle and
    // the reported size still agree.
    width = world.GetScreen().width;
    height = world.GetScreen().height;
    auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGB24);
    if (auto* render = world.FindModule<engine::RenderModule>()) {
        render->ReadScreen(*texture,
                           engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    }
    texture->MarkChanged();
    lastCapture_ = texture;
    for (const engine::Ref<engine::RawImage>& target : {rawImage, rawImage2, rawImage3}) {
        if (engine::RawImage* image = target.Get()) {
            image->texture = engine::AssetRef<engine::Texture2D>(texture);
            CanvasExtension::SizeToParent(image, 0);
        }
    }
    // Cleared last, so one request gives one capture; left set, every later frame would be
    // captured too.
    grab = false;
}

void CameraShot::Reflect(engine::Fields& f) {
    f("grab", grab);
    f("rawImage", rawImage);
    f("rawImage2", rawImage2);
    f("rawImage3", rawImage3);
    f("width", width);
    f("height", height);
}

}  // namespace sniper
