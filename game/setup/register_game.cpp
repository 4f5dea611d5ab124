#include "game/setup/register_game.h"

namespace sniper {

void RegisterGameComponents(engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace sniper
