/*
 * Keeps one material reference in step with the Image on the same scene object: set-up reads it
 * from the image, SetMaterial writes it back, and SetColor tints whichever material is held.
 */
#include "game/flow/background_script.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<BackgroundScript>;
}

BackgroundScript* BackgroundScript::Instance() {
    if (BackgroundScript* instance = Single::Recorded()) return instance;
    return Init();
}

BackgroundScript* BackgroundScript::Init() {
    return Single::Get([](BackgroundScript& background) { background.Initialize(); });
}

void BackgroundScript::Initialize() {
    if (auto* image = Get<engine::Image>()) material = image->material;
    SetEnabled(true);
}

void BackgroundScript::OnCreate() {
    // Without a record, Init searches and may find this very component, which then stays. Only
    // when a different instance is found does this one go, and its whole scene object goes with
    // it.
    BackgroundScript* current = Single::Recorded();
    if (!current) current = Init();
    if (!current || current == this) return;
    engine::Log::Info("Destroying " + Owner().Name() + ", caused by one singleton instance");
    engine::Destroy(Owner());
}

void BackgroundScript::SetMaterial(engine::AssetRef<engine::Material> newMaterial) {
    material = std::move(newMaterial);
    // The reference above is kept even when there is no Image, so SetColor still has a material to
    // write to.
    if (auto* image = Get<engine::Image>()) image->material = material;
}

void BackgroundScript::SetColor(const engine::Color& top, const engine::Color& down) {
    if (!material) return;
    material->SetColor("_TopLeftColor", top);
    material->SetColor("_TopRightColor", top);
    material->SetColor("_BottomLeftColor", down);
    material->SetColor("_BottomRightColor", down);
}

}  // namespace sniper
