#pragma once
// RenderModule: phase 7 of the frame. It hands the world's cameras, in draw order, and the
// renderers each one sees to a backend (the null backend headless, GL in a window).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/world_module.h"
#include "engine/render/rect.h"
#include "engine/render/render_backend.h"

namespace engine {

class Camera;
class Renderer;
class Texture2D;

class RenderModule : public WorldModule {
public:
    /// A null backend is used when none is given.
    explicit RenderModule(std::unique_ptr<RenderBackend> backend = nullptr);

    RenderBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    /// Draw order: cameras with a target texture first (their pictures may be shown by the
    /// others), then screen cameras; each group by depth, equal depths in activation order.
    static std::vector<Camera*> CamerasInDrawOrder(World& world);
    /// The active and enabled renderers of the world, in activation order.
    static const std::vector<Renderer*>& Renderers(World& world);

    /// The last frame's picture, resized to the screen.
    void ReadScreen(Texture2D& destination);
    /// A block of the last frame's picture (screen pixels, lower-left corner) copied into
    /// `destination` at (destX, destY).
    void ReadScreen(Texture2D& destination, Rect source, int destX, int destY);

    /// Frames this module has rendered.
    int64_t FramesRendered() const { return frames_; }

    void OnRender(World& world) override;

private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Renderer*> visible_;
    int64_t frames_ = 0;
};

}  // namespace engine
