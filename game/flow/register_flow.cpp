#include "game/flow/register_flow.h"

#include <memory>

#include "engine/data/component_registry.h"
#include "game/flow/background_script.h"
#include "game/flow/editor_database.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_panel_flow.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_data.h"

namespace sniper {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<MainData>("MainData");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<EditorDatabase>("EditorDatabase");
    registry.Add<Level>("Level");
    registry.Add<BackgroundScript>("BackgroundScript");
    // The panels reach the flow only through this, wherever the flow's components can be loaded.
    PanelFlow::Install(std::make_unique<GamePanelFlow>());
}

}  // namespace sniper
