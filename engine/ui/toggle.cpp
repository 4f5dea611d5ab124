/*
 * Keeps a toggle's value, check mark, group and event in step. Setters and clicks go through Set,
 * while loaded values take effect on activation.
 */
#include "engine/ui/toggle.h"

#include "engine/core/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    ToggleGroup* members = group.Get();
    // Stored before the others are turned off, so their handlers already see this toggle on; its
    // own event comes last.
    isOn_ = value;
    ShowGraphic();
    if (value && members) members->TurnOthersOff(*this, notify);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::Clicked(const PointerEvent&) {
    ToggleGroup* members = group.Get();
    if (isOn_ && members && !members->allowSwitchOff && !members->AnyOtherOn(this)) return;  // one stays on
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

void Toggle::OnActivate() {
    UiControl::OnActivate();
    if (ToggleGroup* members = group.Get()) {
        members->Join(*this);
        // Among toggles that start on, the latest to activate stays on, without events.
        if (isOn_) members->TurnOthersOff(*this, false);
    }
    ShowGraphic();
}

void Toggle::OnDeactivate() {
    UiControl::OnDeactivate();
    if (ToggleGroup* members = group.Get()) members->Leave(*this);
}

void Toggle::Reflect(Fields& f) {
    UiControl::Reflect(f);
    f("isOn", isOn_);
    f("graphic", graphic);
    f("group", group);
}

}  // namespace engine
