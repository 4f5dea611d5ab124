#pragma once
// WeakPoint: a shootable part of an actor with its own hit points, the only place where a bullet
// does damage. It reports the damage of every hit to its actor, pulses its emissive colour while
// intact and fades it out once destroyed.

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace sniper::Actor {

class WeakPoint : public engine::Behaviour {
public:
    /// The material colour property that the glow reads and writes.
    static constexpr const char* kEmissionColor = "_EmissionColor";

    // ---- designer-set ----
    /// Hit points at creation.
    int32_t _maxHP = 1;
    /// Aiming marker, shown and hidden as a whole (optional).
    engine::Ref<engine::SceneObject> _indicator;
    /// Keep the indicator at the weak point's position + _indicatorOffset every frame.
    bool _useIndicatorOffset = true;
    bool _isUnbreakable = false;
    /// World-space offset of the indicator.
    engine::Vec3 _indicatorOffset{0.0f};
    /// Played on every hit (optional).
    engine::Ref<engine::ParticleSystem> _hitVFX;
    /// Played when the points reach 0 (optional).
    engine::Ref<engine::ParticleSystem> _destroyVFX;
    /// Renderer whose material glows; preferred over _model.
    engine::Ref<engine::SkinnedMeshRenderer> _modelSkinned;
    engine::Ref<engine::MeshRenderer> _model;
    /// Run the pulsing glow from creation.
    bool _useTransfusionColor = true;
    /// Which material of the renderer glows.
    int32_t _indexMaterial = 0;
    /// The second colour of the pulse.
    engine::Color _transfusionColor{0, 0, 0, 0};
    /// Written colours are multiplied by 2 to this power.
    float _intensity = 0.4f;
    /// Pulse speed, colour distance (RGBA) per second of game time.
    float _speedTransfusion = 2;
    /// Fade the glow after destruction.
    bool _useExtinction = true;
    engine::Color _extinguishedColor{0, 0, 0, 1};

    /// Raised after every hit with the damage actually taken (0 for hits that do nothing).
    engine::Event<int> DamageReceived;

    int HP() const { return _hp; }
    bool IsWeakPointDestroyed() const { return _hp <= 0; }
    bool IsIndicatorActive() const;
    bool IsUnbreakable() const { return _isUnbreakable; }
    engine::SkinnedMeshRenderer* Model() const { return _modelSkinned.Get(); }

    /// A bullet hit; `damage` is clamped to the points left (0 when unbreakable).
    void GetHit(int damage);
    void Unbreakable() { _isUnbreakable = true; }
    void Breakable() { _isUnbreakable = false; }
    void EnableIndicator();
    void DisableIndicator();

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void DestroyWeakPoint();
    /// The renderer's own copy of the glowing material, or null without a renderer.
    std::shared_ptr<engine::Material> GlowMaterial();
    engine::Routine TransfusionRoutine();
    engine::Routine ExtinctionRoutine();

    int32_t _hp = 0;
};

}  // namespace sniper::Actor
