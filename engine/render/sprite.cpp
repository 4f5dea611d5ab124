/*
 * Cuts a pixel rectangle out of a texture and converts it to texture coordinates. Create clamps
 * the rectangle to the texture once, at creation, while UvRect divides by the texture's size at
 * the time of the call.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(AssetRef<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        Log::Error("Sprite.Create: no texture");
        return nullptr;
    }
    auto width = static_cast<float>(texture->Width());
    auto height = static_cast<float>(texture->Height());
    Vec2 min = glm::clamp(rect.Min(), Vec2(0.0f), Vec2(width, height));
    // Clamping from min upwards keeps the size from going negative: on a texture 64 wide, a rect
    // from 80 to 90 becomes 64 to 64, width 0.
    Vec2 max = glm::clamp(rect.Max(), min, Vec2(width, height));
    Rect cut{min.x, min.y, max.x - min.x, max.y - min.y};
    if (cut != rect) {
        Log::Warning("Sprite.Create: rect ({0}, {1}, {2}, {3}) reaches outside the {4}x{5} texture", rect.x,
                     rect.y, rect.width, rect.height, texture->Width(), texture->Height());
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = cut;
    sprite->pivot_ = pivot;
    // A zero or negative density would make world sizes infinite or mirrored.
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

Rect Sprite::UvRect() const {
    // An empty texture would divide by zero. Otherwise x 32 and width 16 on a 64 wide texture give
    // 0.5 and 0.25.
    if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return {};
    auto width = static_cast<float>(texture_->Width());
    auto height = static_cast<float>(texture_->Height());
    return {rect_.x / width, rect_.y / height, rect_.width / width, rect_.height / height};
}

}  // namespace engine
