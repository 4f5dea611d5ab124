/*
 * Gives the registry both component types; the strings are keys, so changing one cuts off content
 * that uses it.
 */
#include "engine/paths/register_path_components.h"

#include "engine/data/component_registry.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"

namespace engine {

void RegisterPathComponents(ComponentRegistry& registry) {
    registry.Add<SplinePath>("SplinePath");
    registry.Add<SplineMover>("SplineMover");
}

}  // namespace engine
