/*
 * Transform and world come from the owner, so both calls need owner_ set; Reflect lists nothing by
 * default.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

World* Component::GetWorld() const {
    return owner_->GetWorld();
}

void Component::Reflect(Fields&) {}

}  // namespace engine
