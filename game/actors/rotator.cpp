#include "game/actors/rotator.h"

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"

namespace sniper {

void Rotator::OnCreate() {
    if (_rotateFromAwake) StartRotating();
}

void Rotator::StartRotating() {
    StopAllRoutines();
    StartRoutine(SpinRoutine());
}

engine::Routine Rotator::SpinRoutine() {
    const engine::Clock& clock = engine::World::Current().GetClock();
    for (;;) {
        // Waiting first keeps it to one turn a frame, also when it is restarted in a frame in
        // which it already turned.
        co_await engine::WaitFrame{};
        const float dt = clock.frameTime;
        if (!_working)
            _rotationSpeed += (engine::Vec3(0.0f) - _rotationSpeed) * engine::Clamp(dt, 0.0f, 1.0f);
        GetTransform().Rotate(_rotationSpeed * dt, engine::Space::Self);
    }
}

void Rotator::Reflect(engine::Fields& f) {
    f("_rotationSpeed", _rotationSpeed);
    f("_rotateFromAwake", _rotateFromAwake);
    f("_working", _working);
}

}  // namespace sniper
