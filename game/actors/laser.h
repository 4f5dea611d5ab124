#pragma once
// Laser: the beam of a laser robot. While active the beam shows at its designed scale with a
// scrolling texture and its particle effects run; while inactive it is scaled to nothing.

#include <memory>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/material.h"

namespace engine {
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;
}  // namespace engine

namespace sniper {

class Laser : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// The beam's renderer (a stretched mesh or a line).
    engine::Ref<engine::Renderer> ControlledRenderer;
    /// Written to the beam material's "_BaseColor".
    engine::Color Colour = engine::Color::White;
    /// Written to the beam material's "_EmissionColor".
    engine::Color HDRColour = engine::Color::White;
    /// Given to the renderers of partEffect and addPartEffect.
    engine::AssetRef<engine::Material> PartMainMaterial;
    engine::AssetRef<engine::Material> PartAddMaterial;
    engine::Ref<engine::ParticleSystem> partEffect;
    engine::Ref<engine::ParticleSystem> addPartEffect;
    /// Not used by the beam logic.
    float MaxScale = 0.25f;
    float MinScale = 0.15f;

    bool IsActive = false;
    /// Texture scroll phase, 0 … 100.
    float t = 0;

    void EnableLaserBeam() { IsActive = true; }
    void DisableLaserBeam() { IsActive = false; }

    void Reflect(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> ctrlTr;
    std::shared_ptr<engine::Material> ctrlMat;
    engine::Vec3 origScale{1.0f};
    engine::Ref<engine::ParticleSystemRenderer> rdMain;
    engine::Ref<engine::ParticleSystemRenderer> rdAdd;
};

}  // namespace sniper
