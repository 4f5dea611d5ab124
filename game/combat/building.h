#pragma once
// Building: a building that the enemies attack. It is destroyed either by bursting into its
// rigid-body parts, thrown away from the point of impact, or by sinking into the ground while
// the camera shakes.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/loop/routine.h"
#include "engine/math/types.h"

namespace engine {
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace sniper {

class Building : public engine::Behaviour {
public:
    /// Seconds of game time a burst effect copy stays before it is removed.
    static constexpr float kBurstEffectLifetime = 5;
    /// Longest ray from the attack's source towards the building, metres.
    static constexpr float kImpactRayLength = 100;

    // ---- designer-set ----
    /// True: burst into parts; false: sink.
    bool _useRigidbodyOption = true;
    /// Range (min, max) of the impulse given to each part when bursting, newton-seconds.
    engine::Vec2 _minMaxForce{0.0f, 0.0f};
    /// Local height the building sinks to.
    float _targetPositionY = 0;
    /// Sinking time, seconds of game time.
    float _destroyDuration = 2;
    /// Bursting: copied at the building; sinking: played while it sinks (optional).
    engine::Ref<engine::ParticleSystem> _destroyVFX;

    /// Raised at every destruction.
    engine::Event<Building&> Destroyed;

    bool IsDestroyed() const { return _isDestroyed; }
    const std::vector<engine::Ref<engine::RigidBody>>& BuildingParts() const { return _buildingParts; }

    /// Destroys the building; `shotPosition` is the world position of the attack's source.
    void Destroy(engine::Vec3 shotPosition);

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void Burst(engine::Vec3 shotPosition);
    engine::Vec3 ImpactPoint(engine::Vec3 shotPosition) const;
    engine::Routine SinkRoutine();

    std::vector<engine::Ref<engine::RigidBody>> _buildingParts;
    bool _isDestroyed = false;
};

}  // namespace sniper
