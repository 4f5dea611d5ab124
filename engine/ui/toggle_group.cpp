/*
 * Tracks the active toggles of a group by reference and switches the rest off when one turns on.
 * Toggles join and leave as they activate and deactivate.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/ui/toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // A fresh list, so a handler that makes a toggle join or leave changes toggles_ and not the
    // list being walked.
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (Toggle* t = toggle.Get()) live.push_back(t);
    }
    return live;
}

bool ToggleGroup::AnyOtherOn(const Toggle* except) const {
    for (Toggle* toggle : Toggles()) {
        if (toggle != except && toggle->IsOn()) return true;
    }
    return false;
}

void ToggleGroup::Join(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // Joining twice keeps the first place in the order.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::Leave(const Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
    // Turning a toggle off does not call back into the group, so this cannot recurse.
    for (Toggle* toggle : Toggles()) {
        if (toggle == &on) continue;
        if (notify) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::Reflect(Fields& f) {
    f("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine
