#pragma once
// RenderBackend: what draws a frame. The render module calls it in phase 7 of every frame:
// BeginFrame, DrawCamera for each camera in draw order, DrawCanvas once for the UI, EndFrame.

#include <vector>

namespace engine {

class Camera;
class Renderer;
class Texture2D;
class World;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(World& world) { (void)world; }
    /// Draws `renderers` (active, enabled, on a layer the camera draws) through `camera` into
    /// its target texture or the screen; a backend that draws a target texture also fills the
    /// texture's CPU image.
    virtual void DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers) = 0;
    /// Draws the UI canvases over the cameras' picture.
    virtual void DrawCanvas(World& world) { (void)world; }
    virtual void EndFrame(World& world) { (void)world; }
    /// The picture of the last frame, resized to the screen; row 0 is the bottom row.
    virtual void ReadScreen(Texture2D& destination) = 0;
};

}  // namespace engine
