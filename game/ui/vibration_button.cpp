/*
 * Connects three buttons to one flag kept in PanelFlow. The settings button flips isOpenedSettings
 * and plays the matching animation; the two switches set the flag and then trade places through
 * ShowSwitches. The animator and the buttons may each be missing, and the rest still works.
 */
#include "game/ui/vibration_button.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/ui/panel_flow.h"

namespace sniper {

namespace {

void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* target = button.Get()) target->Owner().SetActive(active);
}

}  // namespace

void VibrationButton::OnCreate() {
    if (engine::Button* target = button.Get()) target->onClick.Add(*this, [this] { OnClick_Settings(); });
    if (engine::Button* target = buttonOff.Get()) target->onClick.Add(*this, [this] { SetVibration(false); });
    if (engine::Button* target = buttonOn.Get()) target->onClick.Add(*this, [this] { SetVibration(true); });
}

void VibrationButton::OnClick_Settings() {
    // The state before the press picks the animation: it starts closed, so the first press plays
    // "Show".
    const bool wasOpen = isOpenedSettings;
    isOpenedSettings = !isOpenedSettings;
    engine::Animator* panel = animator.Get();
    if (wasOpen) {
        if (panel) panel->Play("Hide");
        return;
    }
    if (panel) panel->Play("Show");
    // The flag is read at every opening, so the switches also follow a change made elsewhere since
    // the last one.
    ShowSwitches(PanelFlow::Current().IsVibration());
}

void VibrationButton::SetVibration(bool isOn) {
    ShowSwitches(isOn);
    PanelFlow::Current().SetVibration(isOn);
}

void VibrationButton::ShowSwitches(bool isVibration) {
    SetButtonActive(isVibration ? buttonOn : buttonOff, false);
    SetButtonActive(isVibration ? buttonOff : buttonOn, true);
}

void VibrationButton::Reflect(engine::Fields& f) {
    f("button", button);
    f("buttonOn", buttonOn);
    f("buttonOff", buttonOff);
    f("animator", animator);
}

}  // namespace sniper
