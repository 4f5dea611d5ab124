#pragma once
// UiControl: the shared part of buttons and toggles: the interactable (clickable) flag, the
// pointer state, and the colour tint of a target graphic (normal, highlighted under the mouse,
// pressed, disabled). The tint multiplies the graphic's own colour when it is drawn, so code
// that sets the graphic's colour and the transition do not fight.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/click_receiver.h"
#include "engine/ui/hover_receiver.h"
#include "engine/ui/pointer_down_receiver.h"
#include "engine/ui/pointer_up_receiver.h"

namespace engine {

class Graphic;
class Image;

class UiControl : public Behaviour,
                  public PointerDownReceiver,
                  public PointerUpReceiver,
                  public ClickReceiver,
                  public HoverReceiver {
public:
    /// Whether the control reacts to the pointer. A control that does not still catches the
    /// pointer: what lies below it is not clicked either.
    bool interactable = true;
    /// The graphic the colour transition tints; the first graphic of the same object when unset
    /// at creation. Change it at run time with SetTargetGraphic.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// interactable, and no enabled CanvasGroup above (or on) the object turns interaction off.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    void SetTargetGraphic(Graphic* graphic);
    /// The target graphic as an image (null when it is none).
    Image* TargetImage() const;

    /// A pointer is down on the control.
    bool IsPressed() const { return pressCount_ > 0; }
    /// The mouse is over the control.
    bool IsHighlighted() const { return hovered_; }
    /// The colour of the current state.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Reflect(Fields& fields) override;

protected:
    /// A click while the control is interactable.
    virtual void Clicked(const PointerEvent& event) = 0;

private:
    int pressCount_ = 0;
    bool hovered_ = false;
};

}  // namespace engine
