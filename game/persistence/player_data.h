#pragma once
// PlayerData: the player's progress record, stored as JSON under "Player_Data". Field order is
// the order of the JSON text: a new record reads
// {"PlayerStats":{"DamageStat":{"Damage":1,"Level":1}},"RifleSkinManager":{"_skins":[]},"Money":0}

#include <cstdint>

#include "engine/core/fields.h"
#include "game/persistence/player_stats.h"
#include "game/persistence/rifle_skin_manager.h"

namespace sniper::Leveling {

struct PlayerData {
    Leveling::PlayerStats PlayerStats;
    Leveling::RifleSkinManager RifleSkinManager;
    /// The money shown on the status panel; pays the damage upgrade. May go below 0.
    int32_t Money = 0;

    void Reflect(engine::Fields& f) {
        f("PlayerStats", PlayerStats);
        f("RifleSkinManager", RifleSkinManager);
        f("Money", Money);
    }
};

}  // namespace sniper::Leveling
