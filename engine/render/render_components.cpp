/*
 * Ties the names in content files to the render code: component types go into the registry passed
 * in, while enum names and asset loaders are registered through calls that take no registry and so
 * reach state outside it.
 */
#include "engine/render/render_components.h"

#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_anchor.h"
#include "engine/render/text_renderer_3d.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    // The string, not the C++ class name, is what content files use, so changing one breaks the
    // files that name it.
    registry.Add<Camera>("Camera");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<TextRenderer3D>("TextRenderer3D");
    registry.Add<Light>("Light");
    // A new enumerator needs its own pair here before files can name it.
    RegisterEnumNames<CameraClear>({{"SolidColor", CameraClear::SolidColor},
                                    {"DepthOnly", CameraClear::DepthOnly},
                                    {"Nothing", CameraClear::Nothing}});
    RegisterEnumNames<LightType>({{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    RegisterTextAnchorNames();
    RegisterRenderAssets();
}

}  // namespace engine
