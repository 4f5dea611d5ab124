#pragma once
// Haptic pulses. Always counted (tests read the counts); a device with rumble plays them through
// the window's haptic output when one is installed.

#include <functional>

namespace engine {

enum class HapticPulse { Light, Medium };

class Haptics {
public:
    static Haptics& Get();

    void LightImpact() { Pulse(HapticPulse::Light); }
    void MediumImpact() { Pulse(HapticPulse::Medium); }
    void Pulse(HapticPulse pulse);

    int LightCount() const { return light_; }
    int MediumCount() const { return medium_; }

    /// Plays pulses on a device (the SDL window sets this); empty when headless.
    std::function<void(HapticPulse)> output;

private:
    int light_ = 0;
    int medium_ = 0;
};

}  // namespace engine
