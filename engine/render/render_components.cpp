#include "engine/render/render_components.h"

#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    RegisterEnumNames<CameraClear>({{"SolidColor", CameraClear::SolidColor},
                                    {"DepthOnly", CameraClear::DepthOnly},
                                    {"Nothing", CameraClear::Nothing}});
    RegisterRenderAssets();
}

}  // namespace engine
