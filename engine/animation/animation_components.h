#pragma once
// Registration of the animation components by the names content files use, and of the clip and
// controller loaders.

namespace engine {

class ComponentRegistry;

/// Animator and ClipPlayer; also registers the clip and controller loaders
/// (RegisterAnimationAssets).
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
