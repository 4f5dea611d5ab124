#pragma once
// Registers the components of the game-flow folder by the names that content files use, and
// installs the panels' way into the flow.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
