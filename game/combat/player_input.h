#pragma once
// PlayerInput: turns each frame's drag of the primary pointer (mouse or first touch) into pitch
// and yaw increments while aiming is switched on. Touch drags are measured in fractions of the
// screen, so the same share of the screen turns by the same angle on any resolution.

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace sniper {

class PlayerInput : public engine::Behaviour {
public:
    /// Degrees of pitch per "Mouse Y" axis unit / of yaw per "Mouse X" axis unit.
    float _horizontalSensitivity = 0;
    float _verticalSensitivity = 0;
    /// Degrees of pitch per screen height of drag / of yaw per screen width of drag.
    float _touchHorizontalSensitivity = 0;
    float _touchVerticalSensitivity = 0;

    /// (xInput, yInput): pitch and yaw increments in degrees; raised every frame the pointer is
    /// held while enabled, also with zeros.
    engine::Event<float, float> InputReceived;

    void Enable() { _enabled = true; }
    void Disable() { _enabled = false; }
    bool IsEnabled() const { return _enabled; }

    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    bool _enabled = false;
};

}  // namespace sniper
