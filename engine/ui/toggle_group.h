#pragma once
// ToggleGroup: at most one of its toggles is on. Toggles join through their `group` field
// while they are active.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    /// Whether a click may turn the last toggle that is on off.
    bool allowSwitchOff = false;

    /// Active member toggles, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    /// Whether some member toggle other than `except` is on.
    bool AnyOtherOn(const Toggle* except) const;

    void Join(Toggle& toggle);
    void Leave(const Toggle& toggle);
    /// Turns every member but `on` off (raising their events).
    void TurnOthersOff(const Toggle& on, bool notify);

    void Reflect(Fields& fields) override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
