/*
 * Wraps a Texture2D that serves as a camera's target and lets callers copy its pixels out. Size
 * changes and reads all act on that one image.
 */
#include "engine/render/render_texture.h"

#include <cmath>

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool hasDepth)
    : image_(std::make_shared<Texture2D>(width, height)), hasDepth_(hasDepth) {
    // Clamping keeps samples beyond the edge from wrapping round to the opposite side of the
    // picture.
    image_->SetWrapMode(TextureWrap::Clamp);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, bool hasDepth) {
    return std::make_shared<RenderTexture>(width, height, hasDepth);
}

void RenderTexture::Resize(int width, int height) {
    image_->Resize(width, height);
}

void RenderTexture::ReadPixels(Texture2D& destination, Rect source, int destX, int destY) const {
    // The corner is rounded down and the size to the nearest pixel: x 10.6 with width 20.5 copies
    // 21 columns starting at 10.
    destination.CopyPixels(*image_, static_cast<int>(std::floor(source.x)),
                           static_cast<int>(std::floor(source.y)),
                           static_cast<int>(std::lround(source.width)),
                           static_cast<int>(std::lround(source.height)), destX, destY);
}

void RenderTexture::ReadPixels(Texture2D& destination) const {
    if (destination.Width() != Width() || destination.Height() != Height()) {
        destination.Resize(Width(), Height());
    }
    destination.CopyPixels(*image_, 0, 0, Width(), Height(), 0, 0);
}

}  // namespace engine
