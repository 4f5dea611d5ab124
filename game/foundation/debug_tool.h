#pragma once
// DebugTool: the developer's scene switcher. One instance, on the scene object "PermanentGO",
// is kept across scene loads; a DebugTool of a later scene removes its own object.

#include "engine/core/behaviour.h"

namespace sniper {

class DebugTool : public engine::Behaviour {
public:
    /// The kept tool; looked up on "PermanentGO" when none is recorded. Null without one.
    static DebugTool* Instance();

    /// Replaces the current scene with the scene of build index 0 / 1.
    void LoadScene0();
    void LoadScene1();

    void OnCreate() override;

private:
    static DebugTool* Init();
    void Initialize();
};

}  // namespace sniper
