#pragma once
// Registers the components of the game's UI folder by the names that content files use, and the
// loader of the level progress data.

namespace engine {
class ComponentRegistry;
}

namespace sniper {

void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace sniper
