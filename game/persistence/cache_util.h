#pragma once
// CacheUtil: typed read-through, write-through cache over PlayerPrefs. Each key is read from the
// store at most once per run and value type (the first Get's default decides); every Set updates
// the cache and writes the store at once. Doubles are stored as text, bools as int 1 or 0. The
// five maps live in the running world and are never cleared during a run.
// A stored value that cannot be used (another type, a text that is no number, NaN or infinity)
// reads as the default, and each such fallback is logged; NaN and infinity are never stored.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sniper {

class CacheUtil {
public:
    static std::string Get(std::string_view key, std::string_view defaultValue);
    static std::string Get(std::string_view key, const char* defaultValue);
    static int32_t Get(std::string_view key, int32_t defaultValue);
    static double Get(std::string_view key, double defaultValue);
    static float Get(std::string_view key, float defaultValue);
    static bool Get(std::string_view key, bool defaultValue);

    static void Set(std::string_view key, std::string_view newValue);
    static void Set(std::string_view key, const char* newValue);
    static void Set(std::string_view key, int32_t newValue);
    static void Set(std::string_view key, double newValue);
    static void Set(std::string_view key, float newValue);
    static void Set(std::string_view key, bool newValue);

    /// The stored text of a double: up to 15 significant digits, "." as decimal point whatever
    /// the device's settings ("12.5", "200", "1e+20").
    static std::string DoubleToText(double value);
    /// Reads a text written by DoubleToText; nullopt for anything that is not one complete finite
    /// number ("nan", "inf" and "1e999" included).
    static std::optional<double> ParseDouble(std::string_view text);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    struct Maps {
        Map<std::string> stringDictionary;
        Map<int32_t> intDictionary;
        Map<double> doubleDictionary;
        Map<float> floatDictionary;
        Map<bool> boolDictionary;
    };
    static Maps& Caches();
};

}  // namespace sniper
