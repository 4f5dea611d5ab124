/*
 * One call registers both animation component types in the caller's registry, then sets up the
 * loaders for their clip and controller assets.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/data/component_registry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<ClipPlayer>("ClipPlayer");
    RegisterAnimationAssets();
}

}  // namespace engine
