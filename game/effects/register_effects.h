#pragma once
// Registers the components of the effects folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterEffectsComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
