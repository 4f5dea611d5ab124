/*
 * Binds text names to code so that content can refer to both: component classes go into the
 * registry passed in, while the values of Axes get their names through a separate call that takes
 * no registry.
 */
#include "game/foundation/register_foundation.h"

#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "game/foundation/axes.h"
#include "game/foundation/collector_script.h"
#include "game/foundation/coroutine_actions.h"
#include "game/foundation/debug_disabler.h"
#include "game/foundation/debug_lines_view.h"
#include "game/foundation/debug_tool.h"
#include "game/foundation/debug_tool_adapter.h"
#include "game/foundation/generalized_func.h"
#include "game/foundation/q_log.h"

namespace sniper {

void RegisterFoundationComponents(engine::ComponentRegistry& registry) {
    registry.Add<CoroutineActions>("CoroutineActions");
    // Nothing reads this component's data, but scenes carry it, so its name has to stay known.
    registry.Add<QLog>("QLog");
    registry.Add<DebugTool>("DebugTool");
    registry.Add<DebugToolAdapter>("DebugToolAdapter");
    registry.Add<DebugDisabler>("DebugDisabler");
    registry.Add<DebugLinesView>("DebugLinesView");
    registry.Add<CollectorScript>("CollectorScript");
    registry.Add<GeneralizedFunc>("GeneralizedFunc");
    // Each string is a key for content, so renaming an enumerator in code must leave its string
    // unchanged.
    engine::RegisterEnumNames<Axes>({{"None", Axes::None},
                                     {"X", Axes::X},
                                     {"Y", Axes::Y},
                                     {"Z", Axes::Z},
                                     {"XY", Axes::XY},
                                     {"XZ", Axes::XZ},
                                     {"YZ", Axes::YZ},
                                     {"XYZ", Axes::XYZ}});
}

}  // namespace sniper
