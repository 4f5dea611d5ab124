/*
 * Builds a world ready for the game: component types are registered once per process, then each
 * new world gets its own set of modules. CreateGameWorld runs both steps in that order and hands
 * the world to the caller, who owns it.
 */
#include "game/setup/game_world.h"

#include <mutex>

#include "engine/animation/animation_components.h"
#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/register_audio_components.h"
#include "engine/data/component_registry.h"
#include "engine/input/input.h"
#include "engine/particles/particle_components.h"
#include "engine/particles/particle_module.h"
#include "engine/paths/register_path_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/render_components.h"
#include "engine/render/render_module.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_components.h"
#include "game/setup/register_game.h"

namespace sniper {

void RegisterEverything() {
    static std::once_flag once;
    // Later calls skip the lambda, so creating several worlds registers each type once; a
    // concurrent caller waits here until the first has finished.
    std::call_once(once, [] {
        auto& registry = engine::ComponentRegistry::Global();
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        engine::RegisterAnimationComponents(registry);
        engine::RegisterParticleComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterPathComponents(registry);
        engine::RegisterAudioComponents(registry);
        RegisterGameComponents(registry);
    });
}

void InstallGameModules(engine::World& world) {
    // Frame order: input first, then the UI events that read it; physics steps; animation and particles in
    // the animate phase; rendering last.
    if (!world.FindModule<engine::Input>()) world.AddModule<engine::Input>();
    // Input, events and physics are added only if absent, so an instance the world already holds
    // is kept.
    if (!world.FindModule<engine::EventSystem>()) world.AddModule<engine::EventSystem>();
    if (!world.FindModule<engine::PhysicsWorld>()) world.AddModule<engine::PhysicsWorld>();
    // From here on modules are added without a lookup, so run this function once per world.
    world.AddModule<engine::AnimationModule>();
    world.AddModule<engine::ParticleModule>();
    world.AddModule<engine::AudioModule>();
    world.AddModule<engine::RenderModule>();
}

std::unique_ptr<engine::World> CreateGameWorld(const engine::WorldOptions& options) {
    RegisterEverything();
    auto world = std::make_unique<engine::World>(options);
    InstallGameModules(*world);
    return world;
}

}  // namespace sniper
