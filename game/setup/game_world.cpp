#include "game/setup/game_world.h"

#include <mutex>

#include "engine/data/component_registry.h"
#include "game/setup/register_game.h"

namespace sniper {

void RegisterEverything() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = engine::ComponentRegistry::Global();
        RegisterGameComponents(registry);
    });
}

void InstallGameModules(engine::World& world) { (void)world; }

std::unique_ptr<engine::World> CreateGameWorld(const engine::WorldOptions& options) {
    RegisterEverything();
    auto world = std::make_unique<engine::World>(options);
    InstallGameModules(*world);
    return world;
}

}  // namespace sniper
