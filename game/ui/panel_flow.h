#pragma once
// PanelFlow: what the panels ask of the game's flow — the targets of their buttons and the level
// counter. The flow installs its own when its components are registered, so the UI includes no
// header of the flow; each call finds the flow's objects at the time it is made. Until one is
// installed the buttons do nothing and there is no counter, as in a scene without the flow.

#include <memory>

#include "game/ui/level_counter.h"

namespace sniper {

class PanelFlow {
public:
    virtual ~PanelFlow() = default;

    virtual void OnClick_TapToStart() {}
    virtual void OnClick_LevelTakeReward(bool isX2) { (void)isX2; }
    virtual void OnClick_Restart() {}
    /// The counter of the running game; null when the scene has none.
    virtual LevelCounter* Levels() { return nullptr; }
    /// The game's vibration setting; off, and not changed, without a flow. Setting it stores it.
    virtual bool IsVibration() { return false; }
    virtual void SetVibration(bool isOn) { (void)isOn; }

    /// The installed flow, or one that does nothing.
    static PanelFlow& Current();
    /// Replaces the installed flow (process-wide; main thread, before any world runs).
    static void Install(std::unique_ptr<PanelFlow> flow);
};

}  // namespace sniper
