#pragma once
// ClickBoost: a tap on the play area during play turns the boost flag on for a fixed time, with a
// light haptic; each tap starts the time again, and the flag goes off once it has run out. Taps
// on UI elements and taps outside play are ignored. It is the hook for a tap-to-speed-up
// mechanic; nothing reads the flag yet.

#include <string_view>

#include "engine/core/behaviour.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class ClickBoost : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "ClickBoost";
    using Debug = DebugLog<ClickBoost>;

    bool isActivated = false;
    /// Seconds of game time that a tap keeps the boost on (designer-set).
    float activateDuration = 0;
    /// Game-clock time at which the boost ends.
    double deactivateTime = 0;

    /// The instance; the first access finds it and runs its set-up. Null when the scene has none.
    static ClickBoost* Instance();

    void Activate();
    void Deactivate();

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    static ClickBoost* Init();
    void Initialize();
    /// A press of the primary pointer this frame, during play, not on a UI element; gives the
    /// light haptic when it is one.
    bool IsClicked() const;
};

}  // namespace sniper
