/*
 * Turns the progress record into JSON text and back. Load tells apart three cases: nothing stored,
 * a readable record, and a damaged value, which it tries to back up before the caller gets nullopt
 * and begins with a default record.
 */
#include "game/persistence/save_load_system.h"

#include <string>

#include "engine/data/record_json.h"
#include "engine/log/log.h"
#include "game/persistence/damaged_value.h"
#include "game/persistence/player_prefs.h"

namespace sniper::Leveling {

namespace {

// Returned for a key that holds something other than a text; no record reads as it.
constexpr std::string_view kNotAText = "<not a text>";

}  // namespace

void SaveLoadSystem::Save(PlayerData& playerData) {
    PlayerPrefs::SetString(DataKey, engine::ToRecordJson(playerData));
}

std::optional<PlayerData> SaveLoadSystem::Load() {
    if (!PlayerPrefs::HasKey(DataKey)) return std::nullopt;
    // The key exists here, so getting the marker back means its value has another type; an empty
    // default could not be told from an empty text.
    std::string text = PlayerPrefs::GetString(DataKey, kNotAText);
    if (text.empty()) return std::nullopt;
    PlayerData data;
    std::string error;
    if (text == kNotAText) {
        error = "it is not a text";
    } else if (engine::FromRecordJson(text, data, &error)) {
        return data;
    }
    // Must come before the return: the caller's next Save overwrites DataKey.
    const std::string backup = KeepDamagedValue(DataKey);
    engine::Log::Error("SaveLoadSystem: stored \"{0}\" cannot be read ({1}); {2} and started a new record",
                       DataKey, error,
                       backup.empty() ? "could not keep it" : "kept it as \"" + backup + "\"");
    return std::nullopt;
}

}  // namespace sniper::Leveling
