/*
 * Switches between two image objects to show a full or an empty point, with the full image's own
 * active state as the only record of which it is.
 */
#include "game/actors/health_block.h"

#include "engine/core/fields.h"

namespace sniper {

namespace {

// Leaves an unset object alone, and one already in the wanted state, so repeated calls do not set
// it again.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void HealthBlock::Activate() {
    SetShown(_activateImage, true);
    SetShown(_deactivateImage, false);
}

void HealthBlock::Deactivate() {
    SetShown(_activateImage, false);
    SetShown(_deactivateImage, true);
}

bool HealthBlock::IsActivated() const {
    engine::SceneObject* full = _activateImage.Get();
    return full && full->ActiveSelf();
}

void HealthBlock::Reflect(engine::Fields& f) {
    f("_deactivateImage", _deactivateImage);
    f("_activateImage", _activateImage);
}

}  // namespace sniper
