#pragma once
// Rotator: spins its transform at a constant rate about its own axes (a rotor, a propeller).
// Once stopped it is not halted but spins down smoothly, as a real rotor would.

#include "engine/core/behaviour.h"
#include "engine/loop/routine.h"
#include "engine/math/types.h"

namespace sniper {

class Rotator : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// Degrees per second about the transform's own x, y and z axes.
    engine::Vec3 _rotationSpeed{0.0f};
    /// Start spinning at creation.
    bool _rotateFromAwake = true;
    /// While true the rate is held; once false it decays toward zero.
    bool _working = true;

    /// (Re)starts the spin; it never runs twice at once. Leaves `_working` as it is.
    void StartRotating();
    /// Lets the spin decay; the rotor keeps turning ever slower.
    void StopRotating() { _working = false; }

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine SpinRoutine();
};

}  // namespace sniper
