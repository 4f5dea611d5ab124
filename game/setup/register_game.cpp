/*
 * Passes one registry through the registration function of each game folder, so the component
 * types of all these folders end up in the same place. A folder whose call is absent here
 * contributes nothing through this function.
 */
#include "game/setup/register_game.h"

#include "game/actors/register_actors.h"
#include "game/combat/register_combat.h"
#include "game/economy/register_economy.h"
#include "game/effects/register_effects.h"
#include "game/flow/register_flow.h"
#include "game/foundation/register_foundation.h"
#include "game/motion/register_motion.h"
#include "game/persistence/register_persistence.h"
#include "game/ui/register_ui.h"

namespace sniper {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterFoundationComponents(registry);
    RegisterPersistenceComponents(registry);
    RegisterFlowComponents(registry);
    // Also registers the loader of the level progress data, which goes through its own call and
    // not through `registry`.
    RegisterGameUiComponents(registry);
    RegisterEconomyComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterMotionComponents(registry);
    RegisterCombatComponents(registry);
    RegisterActorComponents(registry);
}

}  // namespace sniper
