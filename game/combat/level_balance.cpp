#include "game/combat/level_balance.h"

#include "engine/core/fields.h"

namespace sniper {

std::optional<LevelBalance::Range> LevelBalance::RangeFor(std::string_view skill) const {
    float min = kUnset;
    float max = kUnset;
    if (skill == "novice") {
        min = _noviceMinWinRate;
        max = _noviceMaxWinRate;
    } else if (skill == "average") {
        min = _averageMinWinRate;
        max = _averageMaxWinRate;
    } else if (skill == "expert") {
        min = _expertMinWinRate;
        max = _expertMaxWinRate;
    }
    if (min < 0 && max < 0) return std::nullopt;
    return Range{.min = min < 0 ? 0.0f : min, .max = max < 0 ? 1.0f : max};
}

void LevelBalance::Reflect(engine::Fields& f) {
    f("_noviceMinWinRate", _noviceMinWinRate);
    f("_noviceMaxWinRate", _noviceMaxWinRate);
    f("_averageMinWinRate", _averageMinWinRate);
    f("_averageMaxWinRate", _averageMaxWinRate);
    f("_expertMinWinRate", _expertMinWinRate);
    f("_expertMaxWinRate", _expertMaxWinRate);
}

}  // namespace sniper
