/*
 * Turns pointer events into press and hover state, and that state into a tint. The control only
 * registers itself with its target graphic, which asks for CurrentTint when its colour is needed.
 * Clicks reach the derived class through Clicked once the control is found active and
 * interactable.
 */
#include "engine/ui/ui_control.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

bool UiControl::IsInteractable() const {
    if (!interactable) return false;
    // One blocking group anywhere up the chain is enough; an inner group cannot re-enable what an
    // outer one turns off.
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        for (const CanvasGroup* group : o->GetAll<CanvasGroup>()) {
            if (group->Enabled() && !group->interactable) return false;
        }
    }
    return true;
}

void UiControl::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic.Get()) old->ClearTintSource(this);
    targetGraphic = graphic;
    // Before activation only the reference is stored; OnActivate attaches the tint.
    if (graphic && HasActivated()) graphic->SetTintSource(this);
}

Image* UiControl::TargetImage() const {
    return dynamic_cast<Image*>(targetGraphic.Get());
}

Color UiControl::CurrentTint() const {
    // The order sets priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable()) return disabledColor;
    if (IsPressed()) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void UiControl::OnPointerDown(const PointerEvent&) {
    // Counted, since with two fingers down lifting one must leave the control pressed.
    ++pressCount_;
}

void UiControl::OnPointerUp(const PointerEvent&) {
    // A release can arrive after deactivation reset the count.
    if (pressCount_ > 0) --pressCount_;
}

void UiControl::OnClick(const PointerEvent& event) {
    if (IsActiveAndEnabled() && IsInteractable()) Clicked(event);
}

void UiControl::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
}
void UiControl::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
}

void UiControl::OnCreate() {
    if (!targetGraphic) targetGraphic = Owner().Get<Graphic>();
}

void UiControl::OnActivate() {
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTintSource(this);
}

void UiControl::OnDeactivate() {
    // A control switched off mid-press never sees its release.
    pressCount_ = 0;
    hovered_ = false;
}

void UiControl::Reflect(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
}

}  // namespace engine
