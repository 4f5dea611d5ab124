#pragma once
// InverseMask: shows its children everywhere inside a rectangle twice the size of a target
// sprite except where that sprite is opaque. At creation it builds the inverse of the sprite's
// texture and uses it as the shape of a mask on its own scene object.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"

namespace sniper {

class InverseMask : public engine::Behaviour {
public:
    /// The image whose sprite gives the shape (its texture must be readable).
    engine::Ref<engine::Image> targetImage;

    /// The built inverse texture, null until creation ran.
    const std::shared_ptr<engine::Texture2D>& NewTexture() const { return _newTexture; }

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    std::shared_ptr<engine::Texture2D> _newTexture;
    std::shared_ptr<engine::Sprite> _inverseSprite;
    engine::Ref<engine::Image> _selfImage;
};

}  // namespace sniper
