#pragma once
// Toggle: an on/off switch. A click flips it (while interactable); every change raises
// onValueChanged once with the new value. Its `graphic` (a check mark) is enabled while it is
// on. In a group, turning one toggle on turns the group's other toggles off.

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_control.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public UiControl {
public:
    /// Enabled while the toggle is on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    /// Sets the value; raises onValueChanged when it changed. Turning it on turns the other
    /// toggles of its group off. (A click cannot turn off the only toggle of a group that is on
    /// unless the group allows it.)
    void SetIsOn(bool value);
    /// Sets the value without raising onValueChanged (the group is still kept consistent).
    void SetIsOnWithoutNotify(bool value);

    void OnActivate() override;
    void OnDeactivate() override;
    void Reflect(Fields& fields) override;

protected:
    void Clicked(const PointerEvent& event) override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine
