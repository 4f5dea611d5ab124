/*
 * Ties effect component types to fixed strings in the registry it is given. The strings are the
 * link to content files, so a class can be renamed in C++ while its string stays, but a changed
 * string no longer matches content written with the old one. A new component needs its own entry.
 */
#include "game/effects/register_effects.h"

#include "engine/data/component_registry.h"
#include "game/effects/coin_entity_3d.h"
#include "game/effects/earning_item.h"
#include "game/effects/effects_coffee_manager.h"
#include "game/effects/effects_manager.h"
#include "game/effects/effects_script.h"
#include "game/effects/level_complete_explosion.h"
#include "game/effects/particle_systems_play.h"
#include "game/effects/splash_creator.h"
#include "game/effects/water.h"

namespace sniper {

void RegisterEffectsComponents(engine::ComponentRegistry& registry) {
    registry.Add<EffectsManager>("EffectsManager");
    registry.Add<EarningItem>("EarningItem");
    registry.Add<EffectsScript>("EffectsScript");
    registry.Add<CoinEntity3D>("CoinEntity3D");
    registry.Add<EffectsCoffeeManager>("EffectsCoffeeManager");
    registry.Add<LevelCompleteExplosion>("LevelCompleteExplosion");
    registry.Add<ParticleSystemsPlay>("ParticleSystemsPlay");
    registry.Add<Water>("Water");
    registry.Add<SplashCreator>("SplashCreator");
}

}  // namespace sniper
