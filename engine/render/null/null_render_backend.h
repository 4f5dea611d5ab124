#pragma once
// NullRenderBackend: the headless backend. It draws nothing and counts what it was asked to do;
// screen reads give a black picture of the screen size.

#include <cstdint>

#include "engine/loop/screen.h"
#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    void BeginFrame(World& world) override;
    void DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers) override;
    void EndFrame(World& world) override;
    void ReadScreen(Texture2D& destination) override;

    /// Frames begun and ended.
    int64_t FrameCount() const { return frames_; }
    /// DrawCamera calls since start.
    int64_t CameraDrawCount() const { return cameraDraws_; }

private:
    int64_t frames_ = 0;
    int64_t cameraDraws_ = 0;
    Screen screen_;
};

}  // namespace engine
