/*
 * Holds the process-wide flow in one owning pointer that is never null.
 */
#include "game/ui/panel_flow.h"

#include <utility>

namespace sniper {

namespace {

std::unique_ptr<PanelFlow>& Installed() {
    static std::unique_ptr<PanelFlow> flow = std::make_unique<PanelFlow>();
    return flow;
}

}  // namespace

PanelFlow& PanelFlow::Current() {
    return *Installed();
}

void PanelFlow::Install(std::unique_ptr<PanelFlow> flow) {
    // Null restores the do-nothing flow. The previous flow is destroyed here, so references from
    // Current() must not be kept across this call.
    Installed() = flow ? std::move(flow) : std::make_unique<PanelFlow>();
}

}  // namespace sniper
