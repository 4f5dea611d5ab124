#pragma once
// ToggleString: a binding to a toggle by its object's name.

#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/toggle.h"
#include "game/foundation/object_binding.h"

namespace sniper {

class ToggleString : public ObjectBinding<engine::Toggle> {
public:
    std::string_view KindName() const override { return "ToggleString"; }

    /// The toggle's value (false when unbound).
    bool isOn() const;
    /// Sets the value (raising the toggle's change event when it changes).
    void SetIsOn(bool value);
    /// The toggle's change event, or null when unbound.
    engine::Event<bool>* onValueChanged() const;
};

}  // namespace sniper
