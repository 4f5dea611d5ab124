#pragma once
// HealthBar: shows an actor's health as the fill of a UI image. Hidden until the first damage
// report and again once the health is gone.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace sniper::Actor {

class Actor;

class HealthBar : public engine::Behaviour {
public:
    // ---- designer-set ----
    engine::Ref<Actor> _actor;
    /// Its fill amount shows health ÷ maximum health.
    engine::Ref<engine::Image> _healthBar;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void OnDamageReceived();
};

}  // namespace sniper::Actor
