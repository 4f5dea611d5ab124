#pragma once
// PlayerPrefs: the game's only way to the preferences store. Each operation forwards to the
// running world's store unchanged; with the trace switch on it first writes a red line naming the
// call (a getter's line shows the default, not the value read). TypeOf and CopyKey are the game's
// own additions, for keeping damaged values aside.

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/prefs_store.h"

namespace sniper {

class PlayerPrefs {
public:
    /// The trace switch; off unless a developer turns it on.
    static bool IsShowPlayerPrefs();
    static void SetShowPlayerPrefs(bool show);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// The type the key holds; nullopt when it is missing or holds no known type.
    static std::optional<engine::PrefsType> TypeOf(std::string_view key);
    /// Adds or replaces `to` with `from`'s type and value; false when `from` is missing.
    static bool CopyKey(std::string_view from, std::string_view to);
    /// The store commits every set at once; this only tidies its files.
    static void Save();

private:
    struct State {
        bool isShowPlayerPrefs = false;
    };
};

}  // namespace sniper
