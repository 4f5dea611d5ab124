#pragma once
// SaveLoadSystem: writes and reads the progress record under "Player_Data" through PlayerPrefs.

#include <optional>
#include <string_view>

#include "game/persistence/player_data.h"

namespace sniper::Leveling {

class SaveLoadSystem {
public:
    static constexpr std::string_view DataKey = "Player_Data";
    /// Where a stored text that cannot be read is kept, so a damaged record is not lost when the
    /// game starts over with a new one.
    static constexpr std::string_view CorruptDataKey = "Player_Data_corrupt";

    /// Stores the record's JSON text under DataKey (committed at once).
    void Save(PlayerData& playerData);
    /// The stored record; nullopt when nothing is stored or the stored text cannot be read (that
    /// text is then copied to CorruptDataKey and an error is logged).
    std::optional<PlayerData> Load();
};

}  // namespace sniper::Leveling
