#pragma once
// Graphic: the base of every UI element that draws something (Image, RawImage, Text). It can be
// hit by the pointer when raycastTarget is set; a disabled graphic is neither drawn nor hit.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

class UiControl;
class UiRect;

class Graphic : public Behaviour {
public:
    Color color = Color::White;
    /// Whether the pointer hits this graphic (and so blocks what lies below it).
    bool raycastTarget = true;
    /// Drawn with the renderer's default UI material when null.
    AssetRef<Material> material;

    /// The rectangle of the element (null when its object has none).
    UiRect* GetRect() const;
    /// `color` times the colour tint of the button or toggle that targets this graphic.
    Color DrawColor() const;
    /// The control whose tint applies; null removes it (only when `control` is the current one).
    void SetTintSource(UiControl* control);
    void ClearTintSource(const UiControl* control);

    void Reflect(Fields& fields) override;

private:
    Ref<UiControl> tintSource_;
};

}  // namespace engine
