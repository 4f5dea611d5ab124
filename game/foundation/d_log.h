#pragma once
// DLog builds the coloured trace lines of the game's classes:
//   <color=#FF7F00>CoroutineActions: Stop</color>
// and writes them to the engine log at information level. Classes call it through their
// DebugLog<Owner> wrapper, which tests the class's switch before any text is built.

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "game/foundation/debug_channel.h"

namespace sniper {

/// Who writes a line: the class's plain name and its class-wide channel (null when the class has
/// no class-wide colour; its lines then come out in "#ffffff").
struct DLogCaller {
    std::string_view name;
    const DebugChannel* channel = nullptr;
};

class DLog {
public:
    /// The caller's name alone, in the caller's colour.
    static void D(const DLogCaller& caller);
    /// `text` in the caller's colour.
    static void D(const DLogCaller& caller, std::string_view text);
    /// The caller's name alone, in `color`.
    static void D(const DLogCaller& caller, const engine::Color& color);
    /// `text` in `color`.
    static void D(const DLogCaller& caller, std::string_view text, const engine::Color& color);

    /// "#RRGGBB": each channel times 255, truncated toward zero, at least two upper-case hex
    /// digits, not clamped (a channel above 1 gives more digits); alpha is ignored.
    static std::string GetColor(const engine::Color& color);
    /// The colour text of the caller's class-wide colour, or "#ffffff" when it has none.
    static std::string TryGetColor(const DLogCaller& caller);
    /// The finished line; an empty text gives the short form without ": ".
    static std::string GetString(std::string_view text, std::string_view colorText, std::string_view caller);
};

}  // namespace sniper
