#pragma once
// Registers the components of the persistence folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterPersistenceComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
