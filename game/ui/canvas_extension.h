#pragma once
// CanvasExtension: fits a UI image into its parent's rectangle at its texture's aspect ratio,
// leaving a fraction of the parent free as padding. An image turned by 90 degrees (modulo 180)
// is fitted with the parent's sides swapped. Images without a parent rectangle or a texture are
// left as they are.

#include <optional>

#include "engine/math/types.h"

namespace engine {
class Graphic;
class Image;
class RawImage;
}  // namespace engine

namespace sniper {

class CanvasExtension {
public:
    /// The larger size that fits inside the parent on both axes. `padding` is the fraction of
    /// the parent's size left free (0 = fill).
    static void SizeToParent(engine::Image* image, float padding);
    static void SizeToParent(engine::RawImage* image, float padding);
    /// Fits to the parent's height (the width follows the aspect ratio).
    static void SizeToParentHeight(engine::Image* image, float padding);
    static void SizeToParentHeight(engine::RawImage* image, float padding);
    /// Fits to the parent's width (the height follows the aspect ratio).
    static void SizeToParentWidth(engine::Image* image, float padding);
    static void SizeToParentWidth(engine::RawImage* image, float padding);

private:
    enum class Fit { Height, Width };
    /// Fits `image` and returns the width it set; nothing when it cannot be fitted.
    static std::optional<float> Apply(engine::Graphic& image, engine::IVec2 textureSize, float padding,
                                      Fit fit);
    static void SizeToParent(engine::Graphic& image, engine::IVec2 textureSize, float padding);
};

}  // namespace sniper
