/*
 * Turns the IsActive flag into what is seen on screen. The enable and disable calls only set the
 * flag; OnFrame then applies it to the beam's scale, its material and the particle effects.
 * OnFirstFrame has to run first, since it stores the transform, designed scale, material and
 * effect renderers that OnFrame works on.
 */
#include "game/actors/laser.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/renderer.h"

namespace sniper {

namespace {

engine::ParticleSystemRenderer* RendererOf(const engine::Ref<engine::ParticleSystem>& effect) {
    engine::ParticleSystem* system = effect.Get();
    return system ? system->Owner().Get<engine::ParticleSystemRenderer>() : nullptr;
}

void GiveMaterial(const engine::Ref<engine::ParticleSystemRenderer>& renderer,
                  const engine::AssetRef<engine::Material>& material) {
    engine::ParticleSystemRenderer* r = renderer.Get();
    // Assigns only a different material, so the call made every active frame is mostly a
    // comparison. An unset material leaves the effect's own in place.
    if (r && material && !(r->SharedMaterial() == material)) r->SetSharedMaterial(material);
}

}  // namespace

void Laser::OnFirstFrame() {
    // An enable call made before the first frame is dropped here.
    IsActive = false;
    if (engine::Renderer* renderer = ControlledRenderer.Get()) {
        ctrlTr = &renderer->GetTransform();
        // Taken before OnFrame can shrink the beam to zero, as this is the only record of the
        // designed scale.
        origScale = renderer->GetTransform().LocalScale();
        const auto& materials = renderer->GetMaterials();
        ctrlMat = materials.empty() ? nullptr : materials.front();
    }
    t = 0;
    rdMain = RendererOf(partEffect);
    rdAdd = RendererOf(addPartEffect);
}

void Laser::OnFrame() {
    engine::Transform* beam = ctrlTr.Get();
    engine::ParticleSystem* effect = partEffect.Get();
    if (!IsActive) {
        if (effect && effect->IsEmitting()) effect->Stop();
        if (beam && beam->LocalScale() != engine::Vec3(0.0f)) beam->SetLocalScale(engine::Vec3(0.0f));
        return;
    }
    t += engine::World::Current().GetClock().frameTime * 4;
    // The offset is a fifth of the phase, so wrapping from 100 to 0 moves it by 20 whole texture
    // lengths, which a repeating texture does not show.
    if (t > 100) t -= 100;
    if (beam) beam->SetLocalScale(origScale);
    if (ctrlMat) {
        ctrlMat->SetMainTextureOffset(engine::Vec2(t / 5, t / 5));
        ctrlMat->SetColor(engine::Material::kBaseColor, Colour);
        ctrlMat->SetColor("_EmissionColor", HDRColour);
    }
    if (effect && !effect->IsEmitting()) effect->Play();
    GiveMaterial(rdMain, PartMainMaterial);
    GiveMaterial(rdAdd, PartAddMaterial);
}

void Laser::Reflect(engine::Fields& f) {
    f("ControlledRenderer", ControlledRenderer);
    f("Colour", Colour);
    f("HDRColour", HDRColour);
    f("PartMainMaterial", PartMainMaterial);
    f("PartAddMaterial", PartAddMaterial);
    f("partEffect", partEffect);
    f("addPartEffect", addPartEffect);
    f("MaxScale", MaxScale);
    f("MinScale", MinScale);
}

}  // namespace sniper
