#pragma once
// Registers the components of the sniper-combat folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterCombatComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
