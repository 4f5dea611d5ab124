#pragma once
// RawImage: draws a texture (a camera's picture, a generated texture) into the element's
// rectangle, through a part of the texture given in texture coordinates.

#include "engine/core/asset.h"
#include "engine/math/types.h"
#include "engine/render/rect.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    AssetRef<Texture2D> texture;
    /// The part of the texture shown, in texture coordinates: (x, y, width, height).
    Vec4 uvRect{0, 0, 1, 1};

    engine::Rect UvRect() const { return {uvRect.x, uvRect.y, uvRect.z, uvRect.w}; }
    void SetUvRect(const engine::Rect& rect) { uvRect = {rect.x, rect.y, rect.width, rect.height}; }

    void Reflect(Fields& fields) override;
};

}  // namespace engine
