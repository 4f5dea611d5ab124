#pragma once
// SaveLoadSystem: writes and reads the progress record under "Player_Data" through PlayerPrefs.

#include <optional>
#include <string_view>

#include "game/persistence/player_data.h"

namespace sniper::Leveling {

class SaveLoadSystem {
public:
    static constexpr std::string_view DataKey = "Player_Data";
    /// Where a stored value that cannot be read is kept, so a damaged record is not lost when the
    /// game starts over with a new one. A later damaged record goes to "Player_Data_corrupt_2",
    /// then "_3" and so on (KeepDamagedValue): no backup is overwritten.
    static constexpr std::string_view CorruptDataKey = "Player_Data_corrupt";

    /// Stores the record's JSON text under DataKey (committed at once).
    void Save(PlayerData& playerData);
    /// The stored record; nullopt when nothing (or an empty text) is stored or the stored value
    /// cannot be read: not a text, or a text that is no record. That value is then copied to the
    /// first free backup key and an error is logged.
    std::optional<PlayerData> Load();
};

}  // namespace sniper::Leveling
