/*
 * Keeps the hit points of one weak point and drives its indicator, effects and emissive glow.
 * GetHit lowers the points, destroys the weak point at zero and then tells the listeners. The glow
 * is not told directly: TransfusionRoutine, started at creation, checks _hp on every pass and
 * starts ExtinctionRoutine as it ends, so the two do not write the material in turns. The fade is
 * reached only through the pulse.
 */
#include "game/actors/weak_point.h"

#include <cmath>
#include <memory>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace sniper::Actor {

namespace {

// Alpha counts like the other channels: opaque and fully transparent black are 1 apart.
float ColorDistance(const engine::Color& a, const engine::Color& b) {
    engine::Color d = a - b;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}

engine::Color MoveTowards(const engine::Color& current, const engine::Color& target, float maxDistance) {
    float distance = ColorDistance(current, target);
    // Landing exactly on the target avoids overshoot. The zero test matters for a negative
    // maxDistance, where equal colours would otherwise lead to a division by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + (target - current) / distance * maxDistance;
}

}  // namespace

bool WeakPoint::IsIndicatorActive() const {
    engine::SceneObject* indicator = _indicator.Get();
    return indicator && indicator->ActiveSelf();
}

void WeakPoint::EnableIndicator() {
    if (engine::SceneObject* indicator = _indicator.Get()) indicator->SetActive(true);
}

void WeakPoint::DisableIndicator() {
    if (engine::SceneObject* indicator = _indicator.Get()) indicator->SetActive(false);
}

void WeakPoint::GetHit(int damage) {
    if (engine::ParticleSystem* vfx = _hitVFX.Get()) vfx->Play();
    // An unbreakable point still plays its hit effect and raises the event, with 0 damage.
    if (_isUnbreakable) damage = 0;
    // With 3 points left, a hit of 5 counts as 3, so _hp does not fall below zero and listeners
    // get the real loss.
    if (damage > _hp) damage = _hp;
    // A destroyed weak point can have no points left to lose; never report negative damage.
    if (damage < 0) damage = 0;
    _hp -= damage;
    if (_hp <= 0) DestroyWeakPoint();
    // Raised last, so listeners already see the new HP and the destroyed state.
    DamageReceived.Raise(damage);
}

void WeakPoint::DestroyWeakPoint() {
    DisableIndicator();
    if (engine::ParticleSystem* vfx = _destroyVFX.Get()) vfx->Play();
}

void WeakPoint::OnCreate() {
    // Must come before the routine starts: _hp is 0 until then, which the routine reads as
    // destroyed.
    _hp = _maxHP;
    if (_useTransfusionColor) StartRoutine(TransfusionRoutine());
}

void WeakPoint::OnFrame() {
    if (!_useIndicatorOffset) return;
    engine::SceneObject* indicator = _indicator.Get();
    if (!indicator) return;
    indicator->GetTransform().SetPosition(GetTransform().Position() + _indicatorOffset);
}

// Returns null for a missing renderer or an index outside its material list; both glow routines
// then end without doing anything.
std::shared_ptr<engine::Material> WeakPoint::GlowMaterial() {
    engine::Renderer* renderer = _modelSkinned.Get();
    if (!renderer) renderer = _model.Get();
    if (!renderer) return nullptr;
    const auto& materials = renderer->GetMaterials();
    if (_indexMaterial < 0 || _indexMaterial >= static_cast<int>(materials.size())) return nullptr;
    return materials[_indexMaterial];
}

engine::Routine WeakPoint::TransfusionRoutine() {
    // Held here so the copy stays valid even if the renderer swaps its materials later.
    std::shared_ptr<engine::Material> material = GlowMaterial();
    if (!material) co_return;
    const engine::Clock& clock = engine::World::Current().GetClock();
    // Read once, before the first write. The loop keeps its own unscaled colour, because reading
    // the material back would apply the intensity factor again on every pass.
    const engine::Color start = material->GetColor(kEmissionColor);
    engine::Color current = start;
    engine::Color aim = _transfusionColor;
    for (;;) {
        if (_hp <= 0) {
            if (_useExtinction) StartRoutine(ExtinctionRoutine());
            co_return;
        }
        // MoveTowards stops exactly on its goal, so the next pass finds the distance below 0.02
        // and turns the pulse round. On the first pass the colour equals start, which sends it
        // towards _transfusionColor.
        if (ColorDistance(_transfusionColor, current) < 0.02f) {
            aim = start;
        } else if (ColorDistance(start, current) < 0.02f) {
            aim = _transfusionColor;
        }
        current = MoveTowards(current, aim, _speedTransfusion * clock.frameTime);
        // At the default intensity of 0.4 the factor is about 1.32, so a red of 0.5 is written as
        // about 0.66.
        material->SetColor(kEmissionColor, current * std::exp2(_intensity));
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine WeakPoint::ExtinctionRoutine() {
    std::shared_ptr<engine::Material> material = GlowMaterial();
    if (!material) co_return;
    const engine::Clock& clock = engine::World::Current().GetClock();
    constexpr float kFadeSpeed = 2;
    // Starts from the colour last written, intensity included, so the fade takes over from the
    // pulse without a jump.
    engine::Color value = material->GetColor(kEmissionColor);
    while (ColorDistance(value, _extinguishedColor) >= 0.00001f) {
        // Each pass covers a share of what remains: a frame of 0.02 seconds closes 4 percent of
        // the gap, so the fade slows towards its end. With a frame time of 0 the colour stays put
        // and the loop simply waits.
        engine::Color next = engine::Color::Lerp(value, _extinguishedColor, clock.frameTime * kFadeSpeed);
        // Float rounding can stall a blend just short of the goal; finish there instead of
        // writing the same colour forever.
        if (next == value && clock.frameTime > 0) next = _extinguishedColor;
        value = next;
        material->SetColor(kEmissionColor, value);
        co_await engine::WaitEndOfFrame{};
    }
}

void WeakPoint::Reflect(engine::Fields& f) {
    f("_maxHP", _maxHP);
    f("_indicator", _indicator);
    f("_useIndicatorOffset", _useIndicatorOffset);
    f("_isUnbreakable", _isUnbreakable);
    f("_indicatorOffset", _indicatorOffset);
    f("_hitVFX", _hitVFX);
    f("_destroyVFX", _destroyVFX);
    f("_modelSkinned", _modelSkinned);
    f("_model", _model);
    f("_useTransfusionColor", _useTransfusionColor);
    f("_indexMaterial", _indexMaterial);
    f("_transfusionColor", _transfusionColor);
    f("_intensity", _intensity);
    f("_speedTransfusion", _speedTransfusion);
    f("_useExtinction", _useExtinction);
    f("_extinguishedColor", _extinguishedColor);
}

}  // namespace sniper::Actor
