#pragma once
// Image: draws a sprite (or a plain colour without one) into the element's rectangle, whole,
// sliced, or filled to a fraction (progress bars, radial timers).

#include <vector>

#include "engine/core/asset.h"
#include "engine/math/types.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType : int32_t {
    Simple = 0,  // the sprite stretched over the rectangle
    Sliced = 1,  // corners kept, edges and centre stretched (the sprite's borders)
    Filled = 2,  // a part of the sprite by fillMethod and fillAmount
};

enum class FillMethod : int32_t {
    Horizontal = 0,  // fillOrigin 0 left, 1 right
    Vertical = 1,    // fillOrigin 0 bottom, 1 top
    Radial90 = 2,    // about a corner: fillOrigin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
    Radial180 = 3,   // about an edge's middle: fillOrigin 0 bottom, 1 left, 2 top, 3 right
    Radial360 = 4,   // about the centre, starting at fillOrigin 0 bottom, 1 right, 2 top, 3 left
};

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    /// 0 … 1 of the image shown when Filled (SetFillAmount clamps; drawing clamps too).
    float fillAmount = 1.0f;
    /// Radial fills turn clockwise on screen when set.
    bool fillClockwise = true;
    /// Draw the sprite at its own aspect ratio, centred and as large as fits the rectangle.
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    /// fillAmount clamped to 0 … 1.
    float FillAmount() const;

    /// The part of the element's local rectangle the sprite covers (smaller than the rectangle
    /// with preserveAspect).
    engine::Rect DrawRect() const;
    /// The filled shape as a triangle fan in the unit square of the draw rectangle (0 … 1, y
    /// up): the first point is the fan's centre. The whole square when not Filled; empty when
    /// nothing is shown.
    std::vector<Vec2> FillShape() const;
    /// The fan of a fill (see FillShape) for any settings.
    static std::vector<Vec2> FillFan(FillMethod method, int origin, float amount, bool clockwise);

    void Reflect(Fields& fields) override;
};

}  // namespace engine
