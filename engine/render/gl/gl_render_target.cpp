/*
 * Creates, clears and tears down the GL objects of an off-screen picture. Resize does all the
 * building: it drops the old objects, attaches new storage, checks the result and clears it. Until
 * that has succeeded the ids and the size are zero, and Bind would select framebuffer 0 with an
 * empty viewport. The GL calls need a current context, also when the destructor deletes objects.
 */
#include "engine/render/gl/gl_render_target.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// Zeroing ids and size makes a second call do nothing and forces the next Resize to rebuild.
void GlRenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    framebuffer_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

bool GlRenderTarget::Resize(int width, int height, bool depthStencil) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Such a call leaves GL's bindings alone, while a rebuild leaves the new framebuffer bound, so
    // call Bind before drawing either way.
    if (framebuffer_ && width == width_ && height == height_ && depthStencil == HasDepthStencil())
        return true;
    // Ids fetched earlier through Framebuffer() or ColorTexture() are dead from here on, even if
    // only the depth and stencil choice changed.
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);

    if (depthStencil) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
    }
    width_ = width;
    height_ = height;

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GL: a {}x{} framebuffer is incomplete (status 0x{:x})", width, height, status);
        Release();
        return false;
    }
    // A new target starts black and opaque rather than with whatever the memory held.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the write masks, so a mask left closed by earlier drawing would keep old
    // contents in place.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    return true;
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

}  // namespace engine
