#pragma once
// CoroutineActions: the one place through which the game schedules work for later — after a
// delay, every frame while a condition holds, once a condition holds, or with a value moving
// over time. Every operation starts a routine on the scene's one CoroutineActions host and returns
// its handle, which Stop cancels. The host is found lazily; every scene that uses these
// operations places one.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/loop/routine.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class CoroutineActions : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "CoroutineActions";
    using Debug = DebugLog<CoroutineActions>;

    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using FloatAction = std::function<void(float)>;

    /// One id-tagged routine of DoActionUntilConditionIsTrue(id, ...).
    struct CoroutineControll {
        int32_t id = 0;
        /// Set right after the routine started (still empty while its first step runs).
        engine::RoutineHandle coroutine;
        /// Frame number at which the record was made.
        int64_t frame = 0;
    };

    /// The host of every routine; looked up (first active CoroutineActions) when none is
    /// recorded or the recorded one is gone or inactive. Null when the scene has none.
    static CoroutineActions* Instance();

    /// Runs `action` once after `delay` seconds of game time (never inside the call).
    static engine::RoutineHandle ExecuteAction(float delay, Action action);
    /// Runs `action` once after `delay` seconds of real time (runs on at time scale 0).
    static engine::RoutineHandle ExecuteActionUnscaled(float delay, Action action);
    /// Runs `action` at most once per frame, starting now, as long as `condition` holds.
    static engine::RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action);
    /// As above; once `condition` fails (also at the first test) runs `endAction` and ends.
    static engine::RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action,
                                                              Action endAction);
    /// As the two-argument form with at most one live routine per id: a start in a later frame
    /// replaces the earlier routine; a second start within one frame is refused (empty handle).
    static engine::RoutineHandle DoActionUntilConditionIsTrue(int32_t coroutineId, Condition condition,
                                                              Action action);
    /// Tests `condition` now and then once per frame; the first time it holds runs `action`.
    static engine::RoutineHandle WaitForConditionAndDoAction(Condition condition, Action action);
    /// Never ends by itself: once per frame runs `action` when `condition` holds.
    static engine::RoutineHandle OnValueChangeEndless(Condition condition, Action action);
    /// After `delayBefore` seconds of game time calls `action` once per frame with a value moving
    /// linearly from `from` towards `to` over `time` seconds of game time, then once with exactly
    /// `to`. With `isInstaSet` it is first called with `from` inside the call.
    static engine::RoutineHandle ChangeFloat(FloatAction action, float from, float to, float delayBefore,
                                             float time, bool isInstaSet);
    /// Cancels a routine started here; harmless for empty or ended handles and without a host.
    static void Stop(engine::RoutineHandle coroutine);

    /// The id-tagged routines by id. Entries stay after their routine ended by itself.
    static std::map<int32_t, CoroutineControll>& CoroutineDict();

    void Initialize();
    void Link() {}
    void OnCreate() override;

private:
    static CoroutineActions* Init();
    /// The host for a start, or null after an error naming `operation`.
    static CoroutineActions* HostFor(std::string_view operation);

    static engine::Routine ExecuteActionRoutine(float delay, Action action, bool realTime);
    static engine::Routine UntilFalseRoutine(Condition condition, Action action, Action endAction,
                                             bool tagged, int32_t id, int64_t ownFrame);
    static engine::Routine WaitForConditionRoutine(Condition condition, Action action);
    static engine::Routine EndlessRoutine(Condition condition, Action action);
    static engine::Routine ChangeFloatRoutine(FloatAction action, float from, float to, float delay,
                                              float time, bool isInstaSet);
};

}  // namespace sniper
