/*
 * Gives content files their vocabulary for animation: one call adds the two components to the
 * registry passed in, while the enum names and asset loaders are registered through calls that
 * don't take it.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<ClipPlayer>("ClipPlayer");
    // Content spells the modes with these strings, so a new enumerator needs its own pair here.
    RegisterEnumNames<AnimationUpdateMode>(
        {{"GameTime", AnimationUpdateMode::GameTime}, {"RealTime", AnimationUpdateMode::RealTime}});
    RegisterEnumNames<ClipWrapMode>({{"Default", ClipWrapMode::Default},
                                     {"Once", ClipWrapMode::Once},
                                     {"Loop", ClipWrapMode::Loop},
                                     {"PingPong", ClipWrapMode::PingPong},
                                     {"ClampForever", ClipWrapMode::ClampForever}});
    // An Animator refers to a controller asset and its states to clips, so both loaders are
    // registered along with the components.
    RegisterAnimationAssets();
}

}  // namespace engine
