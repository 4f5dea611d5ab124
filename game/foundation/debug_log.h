#pragma once
// DebugLog<Owner>: the class-wide debug switch of `Owner` (kept in the running world, so each
// world starts with every switch off) and the logging calls behind it. With the switch off a call
// costs one test of a bool: the message is not formatted and no colour is looked up.
//
//     using Debug = DebugLog<CoroutineActions>;   // Owner::kDebugName = "CoroutineActions"
//     Debug::D("ExecuteAction delay {0}", delay);

#include <fmt/format.h>

#include <utility>

#include "engine/loop/world.h"
#include "game/foundation/d_log.h"
#include "game/foundation/debug_channel.h"

namespace sniper {

template <class Owner>
class DebugLog {
public:
    /// The class's switch and colour in the running world.
    static DebugChannel& Channel() { return engine::World::Current().Statics<Holder>().channel; }
    static bool IsOn() { return engine::World::TryCurrent() && Channel().isDebug; }
    static DLogCaller Caller() { return {Owner::kDebugName, &Channel()}; }

    /// The class name alone, in the class's colour.
    static void D() {
        if (IsOn()) DLog::D(Caller());
    }
    /// A message with "{0}"-style placeholders, formatted only when the switch is on.
    template <class... Args>
    static void D(fmt::format_string<Args...> format, Args&&... args) {
        if (!IsOn()) return;
        DLog::D(Caller(), fmt::format(format, std::forward<Args>(args)...));
    }
    /// A message in a colour of the call's own choosing.
    template <class... Args>
    static void DColored(const engine::Color& color, fmt::format_string<Args...> format, Args&&... args) {
        if (!IsOn()) return;
        DLog::D(Caller(), fmt::format(format, std::forward<Args>(args)...), color);
    }

private:
    struct Holder {
        DebugChannel channel;
    };
};

}  // namespace sniper
