/*
 * Passes reads, writes and event access on to the bound toggle, resolving the binding on each call
 * and tolerating an unbound one.
 */
#include "game/foundation/toggle_string.h"

namespace sniper {

bool ToggleString::isOn() const {
    engine::Toggle* toggle = Value.Get();
    return toggle && toggle->IsOn();
}

void ToggleString::SetIsOn(bool value) {
    if (engine::Toggle* toggle = Value.Get()) toggle->SetIsOn(value);
}

engine::Event<bool>* ToggleString::onValueChanged() const {
    engine::Toggle* toggle = Value.Get();
    return toggle ? &toggle->onValueChanged : nullptr;
}

}  // namespace sniper
