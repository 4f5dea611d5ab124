#pragma once
// ThreatWarning: a HUD line that blinks for a few seconds when an enemy begins an attack
// ("LASER CHARGING!"), so that a building's fall or the robot's arrival is never a surprise. It
// counts real time: a warning raised during the slow-motion bullet ride still reads at its pace.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace sniper {

class ThreatWarning : public engine::Behaviour {
public:
    // ---- designer-set ----
    engine::Ref<engine::Text> _text;
    /// Real seconds a warning stays.
    float _showSeconds = 3;
    /// Real seconds of one blink (bright to dim and back).
    float _blinkPeriod = 0.5f;

    /// Shows `warning` from now on, replacing one that is showing.
    void Show(const std::string& warning);
    /// Clears the line at once (the level ended).
    void Hide();
    bool IsShowing() const { return _remaining > 0; }

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    float _remaining = 0;
    float _elapsed = 0;
};

}  // namespace sniper
