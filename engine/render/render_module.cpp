/*
 * Drives one frame through the backend: begin, each camera with the renderers on its layers, the
 * UI canvas, end. The same backend answers screen reads, and one is in place from construction on.
 */
#include "engine/render/render_module.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_render_backend.h"
#include "engine/render/render_lists.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace engine {

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) {
    SetBackend(std::move(backend));
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null is replaced here so that backend_ can be dereferenced unchecked elsewhere. Replacing
    // the backend destroys the old one, so a reference from Backend() must not be kept across this
    // call.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

std::vector<Camera*> RenderModule::CamerasInDrawOrder(World& world) {
    std::vector<Camera*> cameras = Camera::AllByDepth(world);
    // The partition must be stable to keep the depth order inside each group. With A (depth 0,
    // screen), B (1, texture) and C (2, screen), the result is B, A, C.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const Camera* camera) { return static_cast<bool>(camera->targetTexture); });
    return cameras;
}

const std::vector<Renderer*>& RenderModule::Renderers(World& world) {
    return RenderLists::Of(&world)->renderers.Items();
}

void RenderModule::ReadScreen(Texture2D& destination) {
    backend_->ReadScreen(destination);
}

void RenderModule::ReadScreen(Texture2D& destination, Rect source, int destX, int destY) {
    Texture2D screen;
    backend_->ReadScreen(screen);
    destination.CopyPixels(screen, static_cast<int>(std::floor(source.x)),
                           static_cast<int>(std::floor(source.y)),
                           static_cast<int>(std::lround(source.width)),
                           static_cast<int>(std::lround(source.height)), destX, destY);
}

void RenderModule::OnRender(World& world) {
    backend_->BeginFrame(world);
    // Copies: a backend may run code that activates or deactivates cameras and renderers.
    const std::vector<Camera*> cameras = CamerasInDrawOrder(world);
    const std::vector<Renderer*> renderers = Renderers(world);
    for (Camera* camera : cameras) {
        // One member vector is refilled for each camera to reuse its storage, so the list a
        // backend receives is valid only during that DrawCamera call.
        visible_.clear();
        for (Renderer* renderer : renderers) {
            if (camera->DrawsLayer(renderer->Layer())) visible_.push_back(renderer);
        }
        backend_->DrawCamera(*camera, visible_);
    }
    backend_->DrawCanvas(world);
    backend_->EndFrame(world);
    ++frames_;
}

}  // namespace engine
