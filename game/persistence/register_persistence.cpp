/*
 * Makes the progress controller and the upgrade button available to content files.
 */
#include "game/persistence/register_persistence.h"

#include "engine/data/component_registry.h"
#include "game/persistence/damage_upgrade_ui.h"
#include "game/persistence/player_data_controller.h"

namespace sniper {

void RegisterPersistenceComponents(engine::ComponentRegistry& registry) {
    // Changing a string cuts off content that uses it; renaming the class does not.
    registry.Add<Leveling::PlayerDataController>("Leveling.PlayerDataController");
    registry.Add<Leveling::DamageUpgradeUI>("Leveling.DamageUpgradeUI");
}

}  // namespace sniper
