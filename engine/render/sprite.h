#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn by UI images and sprite renderers.

#include <memory>

#include "engine/core/asset.h"
#include "engine/render/rect.h"
#include "engine/render/texture_2d.h"

namespace engine {

class Sprite : public Asset {
public:
    /// A sprite of `rect` (texture pixels, lower-left corner) with `pivot` (0 … 1 within the
    /// rect, (0.5, 0.5) the centre). A rect reaching outside the texture is cut to it, with a
    /// warning; a null texture gives null and an error.
    static std::shared_ptr<Sprite> Create(AssetRef<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    const AssetRef<Texture2D>& GetTexture() const { return texture_; }
    /// Texture pixels covered, lower-left corner and size.
    const Rect& GetRect() const { return rect_; }
    /// 0 … 1 within the rect.
    Vec2 Pivot() const { return pivot_; }
    /// Texture pixels per world unit, for sprites drawn in the world.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// The rect in texture coordinates (0 … 1).
    Rect UvRect() const;
    /// Size in world units.
    Vec2 WorldSize() const { return rect_.Size() / pixelsPerUnit_; }

private:
    AssetRef<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
