/*
 * Both methods fetch the object from Value at each call and tolerate null, so an unbound name is
 * harmless.
 */
#include "game/foundation/game_object_string.h"

namespace sniper {

engine::Transform* GameObjectString::transform() const {
    engine::SceneObject* object = Value.Get();
    return object ? &object->GetTransform() : nullptr;
}

void GameObjectString::SetActive(bool active) {
    if (engine::SceneObject* object = Value.Get()) object->SetActive(active);
}

}  // namespace sniper
