#pragma once
// One place that knows every component type of the game and the engine.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

/// Registers the components of every game folder (the engine's are registered by the caller).
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
