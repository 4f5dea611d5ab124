/*
 * Each call looks the tool up afresh instead of storing a pointer, and does nothing when there is
 * none.
 */
#include "game/foundation/debug_tool_adapter.h"

#include "game/foundation/debug_tool.h"

namespace sniper {

void DebugToolAdapter::LoadScene0() {
    if (DebugTool* tool = DebugTool::Instance()) tool->LoadScene0();
}

void DebugToolAdapter::LoadScene1() {
    if (DebugTool* tool = DebugTool::Instance()) tool->LoadScene1();
}

}  // namespace sniper
