#pragma once
// DamageStat: the rifle's damage and its upgrade level; both start at 1 and grow together.

#include <cstdint>
#include <limits>

#include "engine/core/fields.h"

namespace sniper::Leveling {

/// Price of one damage upgrade per level it is bought at.
inline constexpr int32_t kDamageCostPerLevel = 200;
/// Highest damage level (and damage): the price of an upgrade at it, 2,147,483,600, still fits
/// the int32 money, and one level more would not. An upgrade is not sold there.
inline constexpr int32_t kMaxDamageLevel = std::numeric_limits<int32_t>::max() / kDamageCostPerLevel;

struct DamageStat {
    /// Damage of one shot.
    int32_t Damage = 1;
    /// Upgrade level; the next upgrade costs Level x kDamageCostPerLevel.
    int32_t Level = 1;

    void Reflect(engine::Fields& f) {
        f("Damage", Damage);
        f("Level", Level);
    }
};

}  // namespace sniper::Leveling
