/*
 * Enters the camera mover in the component registry; the string must match the content files'
 * spelling.
 */
#include "game/motion/register_motion.h"

#include "engine/data/component_registry.h"
#include "game/motion/camera_mover.h"

namespace sniper {

void RegisterMotionComponents(engine::ComponentRegistry& registry) {
    registry.Add<CameraMover>("CameraMover");
}

}  // namespace sniper
