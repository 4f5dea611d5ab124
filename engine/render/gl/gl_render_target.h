#pragma once
// GlRenderTarget: an off-screen framebuffer with an RGBA8 colour texture and, if asked, a
// depth and stencil buffer. The backend draws each frame into one of these (so the picture can
// be read back at any time) and gives each render texture its own.

#include <epoxy/gl.h>

namespace engine {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// Makes the target `width` x `height` (at least 1 x 1); a no-op when it already is. False
    /// when the driver rejects the framebuffer (logged).
    bool Resize(int width, int height, bool depthStencil);

    /// Binds the framebuffer for drawing and reading, and sets the viewport to all of it.
    void Bind() const;
    GLuint Framebuffer() const { return framebuffer_; }
    GLuint ColorTexture() const { return color_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasDepthStencil() const { return depthStencil_ != 0; }

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
