#pragma once
// LevelBalance: the win rates a designer wants for a level, per skill of the balance bot, on the
// level's root. The balance run (sniper --balance) fails when a skill's win rate falls outside its
// range; a skill without bounds, like a level without this component, has no range.

#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/component_registry.h"

namespace sniper {

class LevelBalance final : public engine::Component {
public:
    /// Sentinel of a bound the designer did not set.
    static constexpr float kUnset = -1;

    /// Shares of games won, 0 … 1, for the novice, average and expert bots.
    float _noviceMinWinRate = kUnset;
    float _noviceMaxWinRate = kUnset;
    float _averageMinWinRate = kUnset;
    float _averageMaxWinRate = kUnset;
    float _expertMinWinRate = kUnset;
    float _expertMaxWinRate = kUnset;

    struct Range {
        float min = 0;
        float max = 1;
        bool Contains(float winRate) const { return min <= winRate && winRate <= max; }
    };

    /// The range of the skill named ("novice", "average", "expert"); an unset bound is open
    /// (0 or 1). None for a skill with neither bound set or an unknown name.
    std::optional<Range> RangeFor(std::string_view skill) const;

    /// A bound outside 0 … 1, or a minimum above its maximum, is reported with its field: such a
    /// range can never be met.
    void CheckFields(engine::FieldProblems& problems) const;

    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
