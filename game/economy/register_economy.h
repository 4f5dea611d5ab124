#pragma once
// Registers the components of the economy folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterEconomyComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
