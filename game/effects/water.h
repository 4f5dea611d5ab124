#pragma once
// Water: a trigger volume that makes a splash, and shakes the cameras, where an object marked
// with a SplashCreator falls in. Other objects pass without a splash.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/data/template.h"
#include "engine/physics/collider.h"

namespace sniper {

class Water : public engine::Behaviour {
public:
    /// The splash, a particle-system template (designer-set).
    engine::AssetRef<engine::Template> _splashVFX;
    /// The water's own trigger collider, found at creation.
    engine::Ref<engine::Collider> _collider;

    void OnCreate() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::Fields& f) override;

    /// Seconds a splash copy is kept: its longest particle system's delay, one cycle and the
    /// lifetime of the last particles; 0 for a copy without systems.
    static float SplashSeconds(const engine::SceneObject& splash);
};

}  // namespace sniper
