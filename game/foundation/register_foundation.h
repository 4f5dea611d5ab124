#pragma once
// Registers the components of the foundation folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterFoundationComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
