/*
 * Builds a stencil shape that is white wherever the target sprite's texture is transparent.
 * Creation reads the source pixels, writes their inverse into a texture of double size, wraps that
 * in a sprite and gives it to this object's own Image and Mask, adding either one if it is absent.
 */
#include "game/ui/inverse_mask.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/mask.h"

namespace sniper {

void InverseMask::OnCreate() {
    const engine::Image* target = targetImage.Get();
    if (!target || !target->sprite || !target->sprite->GetTexture()) {
        engine::Log::Error("InverseMask: {0} has no target sprite", Owner().Name());
        return;
    }
    const engine::Texture2D& source = *target->sprite->GetTexture();
    const int w = source.Width();
    const int h = source.Height();
    // Twice the size leaves a white border around the centred source: a 100x60 texture gives
    // 200x120, with the source starting at (50, 30).
    _newTexture = engine::Texture2D::Create(2 * w, 2 * h, source.Format());
    _newTexture->Fill(engine::Color::White);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Any alpha above zero counts as opaque, so soft edges are cut out completely.
            const bool opaque = source.GetPixel32(x, y).a > 0;
            _newTexture->SetPixel(x + w / 2, y + h / 2, opaque ? engine::Color::Clear : engine::Color::White);
        }
    }
    _newTexture->MarkChanged();

    engine::Image* self = Get<engine::Image>();
    if (!self) self = &Owner().Add<engine::Image>();
    _selfImage = self;
    _inverseSprite = engine::Sprite::Create(engine::AssetRef<engine::Texture2D>(_newTexture),
                                            engine::Rect{0, 0, 2.0f * w, 2.0f * h}, {0.5f, 0.5f});
    self->sprite = engine::AssetRef<engine::Sprite>(_inverseSprite);

    engine::Mask* mask = Get<engine::Mask>();
    if (!mask) mask = &Owner().Add<engine::Mask>();
    mask->showMaskGraphic = false;
}

void InverseMask::Reflect(engine::Fields& f) {
    f("targetImage", targetImage);
}

}  // namespace sniper
