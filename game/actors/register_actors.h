#pragma once
// Registers the components of the actors folder by the names that content files use.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterActorComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
