#include "game/persistence/save_load_system.h"

#include <string>

#include "engine/data/record_json.h"
#include "engine/log/log.h"
#include "game/persistence/player_prefs.h"

namespace sniper::Leveling {

void SaveLoadSystem::Save(PlayerData& playerData) {
    PlayerPrefs::SetString(DataKey, engine::ToRecordJson(playerData));
}

std::optional<PlayerData> SaveLoadSystem::Load() {
    std::string text = PlayerPrefs::GetString(DataKey);
    if (text.empty()) return std::nullopt;
    PlayerData data;
    std::string error;
    if (!engine::FromRecordJson(text, data, &error)) {
        PlayerPrefs::SetString(CorruptDataKey, text);
        engine::Log::Error(
            "SaveLoadSystem: stored \"{0}\" cannot be read ({1}); kept it as \"{2}\" and started a new "
            "record",
            DataKey, error, CorruptDataKey);
        return std::nullopt;
    }
    return data;
}

}  // namespace sniper::Leveling
