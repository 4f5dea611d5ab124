/*
 * Stores a wanted win-rate range for three skills and answers two questions about it: which range
 * applies to a skill, and whether the entered bounds make sense. RangeFor fills in open ends for
 * unset bounds, while CheckFields looks at the raw fields, so problems are reported under the
 * field's own name.
 */
#include "game/combat/level_balance.h"

#include <utility>

#include <fmt/format.h>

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
    // An unknown skill also ends here, since both bounds are still kUnset.
    if (min < 0 && max < 0) return std::nullopt;
    // With a minimum of 0.4 and no maximum the range is 0.4 to 1.
    return Range{.min = min < 0 ? 0.0f : min, .max = max < 0 ? 1.0f : max};
}

void LevelBalance::CheckFields(engine::FieldProblems& problems) const {
    struct Bounds {
        const char* min;
        const char* max;
        float minValue;
        float maxValue;
    };
    const Bounds skills[] = {
        {"_noviceMinWinRate", "_noviceMaxWinRate", _noviceMinWinRate, _noviceMaxWinRate},
        {"_averageMinWinRate", "_averageMaxWinRate", _averageMinWinRate, _averageMaxWinRate},
        {"_expertMinWinRate", "_expertMaxWinRate", _expertMinWinRate, _expertMaxWinRate},
    };
    // The range test is negated rather than split into two comparisons so that NaN, which fails
    // every comparison, counts as outside. Of the negative values only kUnset itself passes.
    const auto outside = [](float bound) { return bound != kUnset && !(bound >= 0 && bound <= 1); };
    for (const Bounds& b : skills) {
        for (auto [name, value] : {std::pair{b.min, b.minValue}, std::pair{b.max, b.maxValue}}) {
            if (outside(value))
                problems.push_back({fmt::format("/{}", name),
                                    fmt::format("expected a share of games from 0 to 1, got {:g}", value)});
        }
        // Both bounds must be set before they are compared: a minimum of 0.6 with an unset maximum
        // would otherwise read as 0.6 above -1 and be reported.
        if (b.minValue >= 0 && b.maxValue >= 0 && b.minValue > b.maxValue) {
            problems.push_back(
                {fmt::format("/{}", b.min),
                 fmt::format("the minimum {:g} is above the maximum {:g} ({}): no win rate meets it",
                             b.minValue, b.maxValue, b.max)});
        }
    }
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
