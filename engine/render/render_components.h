#pragma once
// Registration of the render components by the names content files use, and of the render
// asset loaders.

namespace engine {

class ComponentRegistry;

/// Camera, MeshRenderer, SkinnedMeshRenderer, LineRenderer, SpriteRenderer, TextRenderer3D and
/// Light; also registers the render asset loaders (RegisterRenderAssets).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
