#pragma once
// VibrationButton: the settings control. Its button opens and closes a small panel; inside, the
// "on" switch shows while vibration is off and the "off" switch while it is on, and each turns
// the main data's vibration flag (not stored here) and swaps the two.

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace sniper {

class VibrationButton : public engine::Behaviour {
public:
    /// Opens and closes the settings panel.
    engine::Ref<engine::Button> button;
    /// Shown while vibration is off; turns it on.
    engine::Ref<engine::Button> buttonOn;
    /// Shown while vibration is on; turns it off.
    engine::Ref<engine::Button> buttonOff;
    /// The panel's animator, with the states "Show" and "Hide".
    engine::Ref<engine::Animator> animator;
    bool isOpenedSettings = false;

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnClick_Settings();
    void SetVibration(bool isOn);
    /// Shows the switch that changes the current setting and hides the other.
    void ShowSwitches(bool isVibration);
};

}  // namespace sniper
