/*
 * Answers typed lookups from memory and goes to PlayerPrefs only for a key its map does not hold
 * yet. The argument type picks the overload, and with it both the map and the stored form. So a
 * key should keep one type: a bool and an int share the store's int entry but not a map, and a Set
 * of one leaves the other's cached value as it was.
 */
#include "game/persistence/cache_util.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "game/persistence/player_prefs.h"

namespace sniper {

namespace {

// The map's value for `key`, read from the store through `read` on first use.
template <class T, class MapT, class Read>
T ReadThrough(MapT& map, std::string_view key, Read&& read) {
    // KeyHash and equal_to<> are transparent, so the lookup hashes the view itself; a std::string
    // key is built only on a miss.
    auto it = map.find(key);
    // Whatever read returns is kept, a default included: if "k" is not stored, Get("k", 5) caches
    // 5, and a later Get("k", 9) still returns 5.
    if (it == map.end()) it = map.emplace(std::string(key), read()).first;
    return it->second;
}

template <class T, class MapT>
void Put(MapT& map, std::string_view key, T value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace

CacheUtil::Maps& CacheUtil::Caches() {
    return engine::World::Current().Statics<Maps>();
}

// Digits past the fifteenth are lost: 0.1 + 0.2 is stored as "0.3", so the next run may read a
// value that differs in its last bits from the one cached now.
std::string CacheUtil::DoubleToText(double value) {
    return fmt::format("{:.15g}", value);
}

std::optional<double> CacheUtil::ParseDouble(std::string_view text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
    auto [next, error] = std::from_chars(begin, end, value);
    // An error covers text without a number and numbers out of range; next != end rejects
    // leftovers, as in "12.5x", where parsing stops at the x.
    if (error != std::errc() || next != end || begin == end) return std::nullopt;
    // "nan" and "inf" parse, but no amount of money or time is one; taken in, it would stick.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// ---- Get --------------------------------------------------------------------------------------

std::string CacheUtil::Get(std::string_view key, std::string_view defaultValue) {
    return ReadThrough<std::string>(Caches().stringDictionary, key,
                                    [&] { return PlayerPrefs::GetString(key, defaultValue); });
}

// Without this overload a string literal default would pick the bool version, since pointer to
// bool is a standard conversion and is preferred to building a string_view. Null counts as empty
// text.
std::string CacheUtil::Get(std::string_view key, const char* defaultValue) {
    return Get(key, std::string_view(defaultValue ? defaultValue : ""));
}

int32_t CacheUtil::Get(std::string_view key, int32_t defaultValue) {
    return ReadThrough<int32_t>(Caches().intDictionary, key,
                                [&] { return PlayerPrefs::GetInt(key, defaultValue); });
}

double CacheUtil::Get(std::string_view key, double defaultValue) {
    return ReadThrough<double>(Caches().doubleDictionary, key, [&] {
        std::string text = PlayerPrefs::GetString(key, DoubleToText(defaultValue));
        if (std::optional<double> value = ParseDouble(text)) return *value;
        // Only this cache writes these texts; anything else was damaged outside the game.
        engine::Log::Error("CacheUtil: stored value of \"{0}\" is not a number: \"{1}\"; using {2}", key,
                           text, DoubleToText(defaultValue));
        // ReadThrough caches this fallback, so the error is logged once per key and run; the
        // stored text stays until the next Set.
        return defaultValue;
    });
}

float CacheUtil::Get(std::string_view key, float defaultValue) {
    return ReadThrough<float>(Caches().floatDictionary, key, [&] {
        const float value = PlayerPrefs::GetFloat(key, defaultValue);
        if (std::isfinite(value)) return value;
        engine::Log::Error("CacheUtil: stored value of \"{0}\" is not a number: {1}; using {2}", key, value,
                           defaultValue);
        return defaultValue;
    });
}

bool CacheUtil::Get(std::string_view key, bool defaultValue) {
    // A missing key, and one of another type (logged by the store), read as the default.
    return ReadThrough<bool>(Caches().boolDictionary, key,
                             [&] { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0; });
}

// ---- Set --------------------------------------------------------------------------------------

void CacheUtil::Set(std::string_view key, std::string_view newValue) {
    Put(Caches().stringDictionary, key, std::string(newValue));
    PlayerPrefs::SetString(key, newValue);
}

// Keeps string literals away from the bool overload, as in Get.
void CacheUtil::Set(std::string_view key, const char* newValue) {
    Set(key, std::string_view(newValue ? newValue : ""));
}

void CacheUtil::Set(std::string_view key, int32_t newValue) {
    Put(Caches().intDictionary, key, newValue);
    PlayerPrefs::SetInt(key, newValue);
}

void CacheUtil::Set(std::string_view key, double newValue) {
    if (!std::isfinite(newValue)) {
        // The next run could not read it back; keep what is stored.
        engine::Log::Error("CacheUtil: \"{0}\" not set to {1}: not a number", key, newValue);
        return;
    }
    Put(Caches().doubleDictionary, key, newValue);
    PlayerPrefs::SetString(key, DoubleToText(newValue));
}

void CacheUtil::Set(std::string_view key, float newValue) {
    // Checked before the map is touched, so a refused value leaves both cache and store as they
    // were.
    if (!std::isfinite(newValue)) {
        engine::Log::Error("CacheUtil: \"{0}\" not set to {1}: not a number", key, newValue);
        return;
    }
    Put(Caches().floatDictionary, key, newValue);
    PlayerPrefs::SetFloat(key, newValue);
}

void CacheUtil::Set(std::string_view key, bool newValue) {
    Put(Caches().boolDictionary, key, newValue);
    PlayerPrefs::SetInt(key, newValue ? 1 : 0);
}

}  // namespace sniper
