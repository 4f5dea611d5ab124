#pragma once
// DamageStat: the rifle's damage and its upgrade level; both start at 1 and grow together.

#include <cstdint>

#include "engine/core/fields.h"

namespace sniper::Leveling {

struct DamageStat {
    /// Damage of one shot.
    int32_t Damage = 1;
    /// Upgrade level; the next upgrade costs Level x 200.
    int32_t Level = 1;

    void Reflect(engine::Fields& f) {
        f("Damage", Damage);
        f("Level", Level);
    }
};

}  // namespace sniper::Leveling
