/*
 * Turns each scheduling call into a coroutine that runs on one active host component of the scene.
 * Starts take that host through HostFor, move their callables into a private routine and return
 * its handle; without a host the callables are dropped and the handle is empty. Routines that
 * repeat work compare the clock's frame number with the last one they handled, because an
 * end-of-frame wait can end in the frame it began. Starts with an id also share a map reached
 * through the current world, where a record with a later frame tells an older routine to quit.
 */
#include "game/foundation/coroutine_actions.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<CoroutineActions>;

struct Registry {
    std::map<int32_t, CoroutineActions::CoroutineControll> coroutineDict;
};

int64_t FrameNumber() {
    return engine::World::Current().GetClock().frameNumber;
}

// True when a newer routine of the same id has taken over from the one started at `ownFrame`.
bool Superseded(int32_t id, int64_t ownFrame) {
    auto& dict = CoroutineActions::CoroutineDict();
    // The comparison is strict so that a routine does not take its own record for a newer one:
    // started in frame 10, it runs on while the record says 10 and quits once it says 12. A
    // missing record counts as not superseded, which lets the first step run before registration.
    auto it = dict.find(id);
    return it != dict.end() && it->second.frame > ownFrame;
}

}  // namespace

std::map<int32_t, CoroutineActions::CoroutineControll>& CoroutineActions::CoroutineDict() {
    return engine::World::Current().Statics<Registry>().coroutineDict;
}

CoroutineActions* CoroutineActions::Instance() {
    CoroutineActions* host = Single::Recorded();
    // An inactive host cannot run routines (and lost the ones it had): look for another.
    if (host && host->Owner().IsActiveInScene()) return host;
    return Init();
}

CoroutineActions* CoroutineActions::Init() {
    // Forgetting the recorded host first makes Get search again; otherwise a host that has gone
    // inactive could stay recorded.
    Single::Record().instance = nullptr;
    return Single::Get([](CoroutineActions& host) { host.Initialize(); });
}

void CoroutineActions::Initialize() {
    Debug::D("CoroutineActions.DebugEnabled");
    SetEnabled(true);
}

void CoroutineActions::OnCreate() {
    // The new component does not record itself. It starts a fresh lookup, which may settle on
    // another active host.
    Init();
}

CoroutineActions* CoroutineActions::HostFor(std::string_view operation) {
    CoroutineActions* host = Instance();
    if (!host) {
        engine::Log::Error("CoroutineActions: no active CoroutineActions in the scene; {0} was not started",
                           operation);
    }
    return host;
}

// ---- operations ------------------------------------------------------------------------------

engine::RoutineHandle CoroutineActions::ExecuteAction(float delay, Action action) {
    CoroutineActions* host = HostFor("ExecuteAction");
    if (!host) return {};
    return host->StartRoutine(ExecuteActionRoutine(delay, std::move(action), false));
}

engine::RoutineHandle CoroutineActions::ExecuteActionUnscaled(float delay, Action action) {
    CoroutineActions* host = HostFor("ExecuteActionUnscaled");
    if (!host) return {};
    return host->StartRoutine(ExecuteActionRoutine(delay, std::move(action), true));
}

engine::RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action) {
    Debug::D("DoActionUntilConditionIsTrue");
    CoroutineActions* host = HostFor("DoActionUntilConditionIsTrue");
    if (!host) return {};
    // The empty end action is skipped by the routine's own test, and with `tagged` false the two
    // zeros are not read.
    return host->StartRoutine(UntilFalseRoutine(std::move(condition), std::move(action), {}, false, 0, 0));
}

engine::RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action,
                                                                     Action endAction) {
    Debug::D("DoActionUntilConditionIsTrue");
    CoroutineActions* host = HostFor("DoActionUntilConditionIsTrue");
    if (!host) return {};
    return host->StartRoutine(
        UntilFalseRoutine(std::move(condition), std::move(action), std::move(endAction), false, 0, 0));
}

engine::RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(int32_t coroutineId, Condition condition,
                                                                     Action action) {
    Debug::D("DoActionUntilConditionIsTrue id: {0}", coroutineId);
    CoroutineActions* host = HostFor("DoActionUntilConditionIsTrue");
    if (!host) return {};

    // One frame number serves the refusal test, the routine and its record. If they differed, the
    // routine could find its own record newer than itself and quit.
    const int64_t frame = FrameNumber();
    auto& dict = CoroutineDict();
    if (auto it = dict.find(coroutineId); it != dict.end()) {
        // Started earlier in this frame: that run stays, this one is refused.
        if (it->second.frame == frame) return {};
        // The handle is copied out before the erase, which invalidates the iterator.
        engine::RoutineHandle previous = it->second.coroutine;
        dict.erase(it);
        if (previous) Stop(previous);
    }

    CoroutineControll record{coroutineId, {}, frame};
    // The first step runs now, before the record is registered.
    record.coroutine = host->StartRoutine(
        UntilFalseRoutine(std::move(condition), std::move(action), {}, true, coroutineId, frame));
    // A routine that already ended in its first step is recorded as well, so a second start of the
    // id in this frame is still refused. For example, id 7 started twice in frame 100 runs once,
    // while a start in frame 101 replaces it.
    CoroutineDict()[coroutineId] = record;
    return record.coroutine;
}

engine::RoutineHandle CoroutineActions::WaitForConditionAndDoAction(Condition condition, Action action) {
    Debug::D("WaitForConditionAndDoAction");
    CoroutineActions* host = HostFor("WaitForConditionAndDoAction");
    if (!host) return {};
    return host->StartRoutine(WaitForConditionRoutine(std::move(condition), std::move(action)));
}

engine::RoutineHandle CoroutineActions::OnValueChangeEndless(Condition condition, Action action) {
    Debug::D("OnValueChangeEndless");
    CoroutineActions* host = HostFor("OnValueChangeEndless");
    if (!host) return {};
    return host->StartRoutine(EndlessRoutine(std::move(condition), std::move(action)));
}

engine::RoutineHandle CoroutineActions::ChangeFloat(FloatAction action, float from, float to,
                                                    float delayBefore, float time, bool isInstaSet) {
    Debug::D("ChangeFloat");
    CoroutineActions* host = HostFor("ChangeFloat");
    if (!host) return {};
    return host->StartRoutine(ChangeFloatRoutine(std::move(action), from, to, delayBefore, time, isInstaSet));
}

void CoroutineActions::Stop(engine::RoutineHandle coroutine) {
    Debug::D("Stop");
    if (!coroutine) return;
    // Uses Instance rather than HostFor, so stopping without a host logs no error.
    if (CoroutineActions* host = Instance()) host->StopRoutine(coroutine);
}

// ---- routines --------------------------------------------------------------------------------

engine::Routine CoroutineActions::ExecuteActionRoutine(float delay, Action action, bool realTime) {
    Debug::D("ExecuteAction delay {0}", delay);
    // The action is a by-value parameter and so lives in the coroutine until the wait is over; a
    // reference to the caller's object could dangle by then.
    if (realTime) {
        co_await engine::WaitRealSeconds{delay};
    } else {
        co_await engine::WaitSeconds{delay};
    }
    Debug::D("ExecuteAction action");
    action();
}

engine::Routine CoroutineActions::UntilFalseRoutine(Condition condition, Action action, Action endAction,
                                                    bool tagged, int32_t id, int64_t ownFrame) {
    Debug::D("DoActionUntilConditionIsTrueCoroutine");
    // No frame has the number -1, so the first pass does not wait and the action can run inside
    // the starting call.
    int64_t frame = -1;
    for (;;) {
        // Tested before the frame wait and not again after it. Started in frame 10, the action
        // runs at once, the wait at the loop's end finishes still in frame 10, this test is made,
        // and the inner wait then holds the action back until frame 11.
        if (!condition()) {
            if (endAction) endAction();
            co_return;
        }
        // An end-of-frame wait begun inside a frame ends in that same frame: wait on until the
        // next one so the action runs once per frame.
        while (frame == FrameNumber())
            co_await engine::WaitEndOfFrame{};
        frame = FrameNumber();
        // A newer start may have registered during the waits above, so this is checked before the
        // action can run again.
        if (tagged && Superseded(id, ownFrame)) co_return;
        action();
        // The action itself may have started a newer routine of this id, so the check is repeated
        // before waiting on.
        if (tagged && Superseded(id, ownFrame)) co_return;
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine CoroutineActions::WaitForConditionRoutine(Condition condition, Action action) {
    Debug::D("WaitForConditionAndDoActionCoroutine");
    for (;;) {
        // Needs no frame check: a second test within the starting frame does no harm, as the
        // action runs once and the routine ends with it.
        if (condition()) {
            action();
            co_return;
        }
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine CoroutineActions::EndlessRoutine(Condition condition, Action action) {
    Debug::D("OnValueChangeEndlessCoroutine");
    int64_t frame = -1;
    for (;;) {
        // The test and the action share this check, so a second pass in the same frame calls
        // neither.
        if (FrameNumber() != frame) {
            frame = FrameNumber();
            if (condition()) action();
        }
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine CoroutineActions::ChangeFloatRoutine(FloatAction action, float from, float to, float delay,
                                                     float time, bool isInstaSet) {
    if (isInstaSet) action(from);
    co_await engine::WaitSeconds{delay};
    float timer = 0;
    float percent = 0;
    int64_t frame = -1;
    // With a `time` of zero or less the loop is skipped, which also keeps the division below away
    // from zero, and the final value is set straight after the delay.
    while (timer < time) {
        // Keeps one frame's time from being added to the timer twice.
        while (frame == FrameNumber())
            co_await engine::WaitEndOfFrame{};
        frame = FrameNumber();
        // Uses the share reached before this frame's time is added, so the first call gets `from`
        // itself. From 0 to 10 over 1 second with frames of 0.25 seconds, the calls get 0, 2.5, 5
        // and 7.5, and the call after the loop gets 10.
        action(from + percent * (to - from));
        timer += engine::World::Current().GetClock().frameTime;
        percent = timer / time;
        co_await engine::WaitEndOfFrame{};
    }
    action(to);
}

}  // namespace sniper
