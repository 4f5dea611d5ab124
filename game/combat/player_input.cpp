/*
 * Samples the drag once a frame and raises InputReceived with pitch first and yaw second. Mouse
 * and touch take separate paths with their own sensitivities, because only the touch drag is
 * divided by the screen size.
 */
#include "game/combat/player_input.h"

#include "engine/core/fields.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"

namespace sniper {

void PlayerInput::OnFrame() {
    const engine::Input& input = engine::Input::Get();
    if (!_enabled || !input.PointerHeld()) return;
    float xInput = 0;
    float yInput = 0;
    if (input.TouchCount() == 0) {
        // Vertical movement drives pitch with its sign turned: a "Mouse Y" of 0.5 at sensitivity 2
        // gives -1.
        xInput = -(input.GetAxis("Mouse Y") * _horizontalSensitivity);
        yInput = input.GetAxis("Mouse X") * _verticalSensitivity;
    } else {
        const engine::Vec2 delta = input.GetTouch(0).deltaPosition;
        const engine::Screen& screen = engine::World::Current().GetScreen();
        // With sensitivity 90, a delta.y of 192 on a screen 1920 high gives -9.
        xInput = _touchHorizontalSensitivity * (-delta.y / static_cast<float>(screen.height));
        yInput = _touchVerticalSensitivity * (delta.x / static_cast<float>(screen.width));
    }
    InputReceived.Raise(xInput, yInput);
}

void PlayerInput::Reflect(engine::Fields& f) {
    f("_horizontalSensitivity", _horizontalSensitivity);
    f("_verticalSensitivity", _verticalSensitivity);
    f("_touchHorizontalSensitivity", _touchHorizontalSensitivity);
    f("_touchVerticalSensitivity", _touchVerticalSensitivity);
}

}  // namespace sniper
