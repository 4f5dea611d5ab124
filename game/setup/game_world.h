#pragma once
// A world set up to run the game: every component type registered, the platform modules added
// in frame order (input, UI events, physics, animation, particles, rendering).

#include <memory>

#include "engine/loop/world.h"

namespace sniper {

/// Registers the engine's and the game's component types and content loaders (once per process).
void RegisterEverything();

/// A new world with the game's modules. Headless worlds draw nothing.
std::unique_ptr<engine::World> CreateGameWorld(const engine::WorldOptions& options);

/// Adds the game's modules to an existing world (tests build their own world first).
void InstallGameModules(engine::World& world);

}  // namespace sniper
