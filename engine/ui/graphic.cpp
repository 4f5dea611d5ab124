/*
 * Computes a graphic's drawn colour, asking the tinting control again on each call, so a disabled
 * or retargeted control stops tinting without unregistering.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect* Graphic::GetRect() const {
    return Owner().Get<UiRect>();
}

Color Graphic::DrawColor() const {
    const UiControl* control = tintSource_.Get();
    if (!control || control->targetGraphic != this || !control->IsActiveAndEnabled()) return color;
    return color * control->CurrentTint();
}

void Graphic::SetTintSource(UiControl* control) {
    tintSource_ = control;
}

void Graphic::ClearTintSource(const UiControl* control) {
    // Another control may have taken over since; its tint must survive this one letting go.
    if (tintSource_.Get() == control) tintSource_ = nullptr;
}

void Graphic::Reflect(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
    f("material", material);
}

}  // namespace engine
