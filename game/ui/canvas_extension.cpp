/*
 * Sizes a UI graphic to its parent's rectangle while keeping the proportions of its texture. The
 * public overloads drop null images and images without a texture, read the texture's size in
 * pixels and hand over to Apply, which computes and sets the size. The fit on both axes has no
 * formula of its own: it tries both single-axis fits and compares the widths they return.
 */
#include "game/ui/canvas_extension.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_rect.h"

namespace sniper {

namespace {

// Stands in for an unbounded side; finite, so that a padding of 1 gives 0 rather than NaN.
constexpr float kUnbounded = std::numeric_limits<float>::max();

std::optional<engine::IVec2> TextureSize(const engine::Image& image) {
    if (!image.sprite || !image.sprite->GetTexture()) return std::nullopt;
    const engine::Texture2D& texture = *image.sprite->GetTexture();
    return engine::IVec2{texture.Width(), texture.Height()};
}

std::optional<engine::IVec2> TextureSize(const engine::RawImage& image) {
    if (!image.texture) return std::nullopt;
    return engine::IVec2{image.texture->Width(), image.texture->Height()};
}

}  // namespace

std::optional<float> CanvasExtension::Apply(engine::Graphic& image, engine::IVec2 textureSize, float padding,
                                            Fit fit) {
    if (textureSize.x <= 0 || textureSize.y <= 0) return std::nullopt;
    engine::UiRect* rect = image.GetRect();
    engine::Transform* parent = image.GetTransform().Parent();
    engine::UiRect* parentRect = parent ? parent->Owner().Get<engine::UiRect>() : nullptr;
    if (!rect || !parentRect) return std::nullopt;

    const engine::Vec2 parentSize = parentRect->Size();
    // Only the chosen side limits the size, so the other may stick out: a 4:1 texture fitted to
    // the height of a 200 x 100 parent becomes 400 x 100.
    engine::Vec2 box =
        fit == Fit::Height ? engine::Vec2{kUnbounded, parentSize.y} : engine::Vec2{parentSize.x, kUnbounded};
    // Rounding to whole degrees lets an angle such as 89.9999 count as 90.
    const int turn = static_cast<int>(std::lround(image.GetTransform().LocalEulerAngles().z));
    // The remainder keeps the sign of the angle in C++, so 180 is added before the second one: -90
    // gives -90, then 90. The sides swap because the width of an image on its side runs along the
    // parent's height.
    if (((turn % 180) + 180) % 180 == 90) std::swap(box.x, box.y);

    const float ratio = static_cast<float>(textureSize.x) / static_cast<float>(textureSize.y);
    const float k = 1.0f - padding;
    float height = k * box.y;
    float width = ratio * height;
    // For a width fit the first height comes from the unbounded side, so this branch replaces it.
    // With a parent width of 200, a ratio of 2 and a padding of 0.1, the width becomes 180 and the
    // height 90.
    if (width > k * box.x) {
        width = k * box.x;
        height = width / ratio;
    }
    rect->SetSize({width, height});
    return width;
}

void CanvasExtension::SizeToParent(engine::Graphic& image, engine::IVec2 textureSize, float padding) {
    const std::optional<float> heightFitWidth = Apply(image, textureSize, padding, Fit::Height);
    if (!heightFitWidth) return;
    const std::optional<float> widthFitWidth = Apply(image, textureSize, padding, Fit::Width);
    // The narrower result is the one that fits both ways. In a 200 x 100 parent a square texture
    // gives widths 100 and 200, so the height fit is applied again; a 4:1 texture gives 400 and
    // 200, so the width fit just set stays.
    if (widthFitWidth && *heightFitWidth < *widthFitWidth) Apply(image, textureSize, padding, Fit::Height);
}

void CanvasExtension::SizeToParent(engine::Image* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) SizeToParent(*image, *size, padding);
}

void CanvasExtension::SizeToParent(engine::RawImage* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) SizeToParent(*image, *size, padding);
}

void CanvasExtension::SizeToParentHeight(engine::Image* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) Apply(*image, *size, padding, Fit::Height);
}

void CanvasExtension::SizeToParentHeight(engine::RawImage* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) Apply(*image, *size, padding, Fit::Height);
}

void CanvasExtension::SizeToParentWidth(engine::Image* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) Apply(*image, *size, padding, Fit::Width);
}

void CanvasExtension::SizeToParentWidth(engine::RawImage* image, float padding) {
    if (!image) return;
    if (auto size = TextureSize(*image)) Apply(*image, *size, padding, Fit::Width);
}

}  // namespace sniper
