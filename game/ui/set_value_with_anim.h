#pragma once
// SetValueWithAnim: shows a stored number (such as the money) in a text; the shown value glides
// towards the stored one by a share of the rest each frame, so it never quite snaps to it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sniper {

class SetValueWithAnim : public engine::Behaviour {
public:
    /// Key of the number in the preferences store (read as a double, 0 when missing).
    std::string valueName;
    /// May be missing: the value still glides.
    engine::Ref<engine::Text> valueText;
    /// Share of the remaining difference closed per second of game time.
    float animSpeed = 0.1f;
    double currentValue = 0;
    /// The value shown; starts at 0, so the first frames count up from 0.
    double curValue = 0;

    void OnFrame() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
