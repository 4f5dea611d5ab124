#pragma once
// PlayerStats: the player's upgradeable stats in the progress record.

#include "engine/core/fields.h"
#include "game/persistence/damage_stat.h"

namespace sniper::Leveling {

struct PlayerStats {
    Leveling::DamageStat DamageStat;

    void Reflect(engine::Fields& f) { f("DamageStat", DamageStat); }
};

}  // namespace sniper::Leveling
