#pragma once
// Registers the components of the motion folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterMotionComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
