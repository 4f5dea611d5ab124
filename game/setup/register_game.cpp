#include "game/setup/register_game.h"

#include "game/foundation/register_foundation.h"
#include "game/persistence/register_persistence.h"

namespace sniper {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterFoundationComponents(registry);
    RegisterPersistenceComponents(registry);
}

}  // namespace sniper
