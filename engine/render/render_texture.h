#pragma once
// RenderTexture: an image that cameras draw into instead of the screen. The backend fills its
// CPU image after drawing (the null backend leaves it blank); materials show it through Image().

#include <memory>

#include "engine/core/asset.h"
#include "engine/render/rect.h"
#include "engine/render/texture_2d.h"

namespace engine {

class RenderTexture : public Asset {
public:
    /// Negative sizes count as 0; `hasDepth` gives the target a depth buffer.
    RenderTexture(int width = 256, int height = 256, bool hasDepth = true);
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool hasDepth = true);

    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }
    bool HasDepth() const { return hasDepth_; }
    /// New size; the image is cleared.
    void Resize(int width, int height);

    /// The drawn picture on the CPU, shared so that a material can show it as a texture.
    const std::shared_ptr<Texture2D>& Image() const { return image_; }

    /// Copies `source` (pixels of this target, lower-left corner) into `destination` at
    /// (destX, destY); what lies outside either image is skipped.
    void ReadPixels(Texture2D& destination, Rect source, int destX = 0, int destY = 0) const;
    /// Copies the whole image into `destination`, resizing it to this target's size.
    void ReadPixels(Texture2D& destination) const;

private:
    std::shared_ptr<Texture2D> image_;
    bool hasDepth_ = true;
};

}  // namespace engine
