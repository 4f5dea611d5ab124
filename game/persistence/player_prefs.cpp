/*
 * Puts an optional trace in front of the engine's preferences store. Each store operation first
 * hands its call to Trace and then goes to the store, so with the switch on a line appears even
 * for a read that falls back to its default. Nothing is cached here: a repeated read asks the
 * store again.
 */
#include "game/persistence/player_prefs.h"

#include <fmt/format.h>

#include <utility>

#include "engine/loop/world.h"
#include "engine/math/color.h"
#include "engine/storage/preferences.h"
#include "game/foundation/d_log.h"

namespace sniper {

namespace {

// The switch is tested before any text is built.
template <class... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    if (!PlayerPrefs::IsShowPlayerPrefs()) return;
    DLog::D(DLogCaller{"PlayerPrefs", nullptr}, fmt::format(format, std::forward<Args>(args)...),
            engine::Color::Red);
}

}  // namespace

bool PlayerPrefs::IsShowPlayerPrefs() {
    return engine::World::Current().Statics<State>().isShowPlayerPrefs;
}

void PlayerPrefs::SetShowPlayerPrefs(bool show) {
    engine::World::Current().Statics<State>().isShowPlayerPrefs = show;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Trace("PP.SetInt({0},{1})", key, value);
    engine::Preferences().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Trace("PP.SetFloat({0},{1})", key, value);
    engine::Preferences().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Trace("PP.SetString({0},{1})", key, value);
    engine::Preferences().SetString(key, value);
}

// Traced like the rest, so with the switch on KeepDamagedValue writes one line for every backup
// name it probes.
bool PlayerPrefs::HasKey(std::string_view key) {
    Trace("PP.HasKey({0})", key);
    return engine::Preferences().HasKey(key);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Trace("PP.GetInt({0},{1})", key, defaultValue);
    return engine::Preferences().GetInt(key, defaultValue);
}

// Reads a missing key as 0, which looks the same as a stored 0; HasKey tells them apart.
int PlayerPrefs::GetInt(std::string_view key) {
    Trace("PP.GetInt({0})", key);
    return engine::Preferences().GetInt(key, 0);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Trace("PP.GetFloat({0},{1})", key, defaultValue);
    return engine::Preferences().GetFloat(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key) {
    Trace("PP.GetFloat({0})", key);
    return engine::Preferences().GetFloat(key, 0.0f);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Trace("PP.GetString({0},{1})", key, defaultValue);
    return engine::Preferences().GetString(key, defaultValue);
}

// A missing key and a stored empty text both give "" here; SaveLoadSystem::Load passes its own
// default to notice a value of another type.
std::string PlayerPrefs::GetString(std::string_view key) {
    Trace("PP.GetString({0})", key);
    return engine::Preferences().GetString(key, "");
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Trace("PP.DeleteKey()");
    engine::Preferences().DeleteKey(key);
}

// Lets a caller see a type mismatch, which a typed getter would answer with its default.
std::optional<engine::PrefsType> PlayerPrefs::TypeOf(std::string_view key) {
    Trace("PP.TypeOf({0})", key);
    return engine::Preferences().TypeOf(key);
}

// KeepDamagedValue relies on the result: on false it returns an empty name, which its caller
// reports as not kept.
bool PlayerPrefs::CopyKey(std::string_view from, std::string_view to) {
    Trace("PP.CopyKey({0},{1})", from, to);
    return engine::Preferences().CopyKey(from, to);
}

void PlayerPrefs::Save() {
    Trace("PP.Save()");
    engine::Preferences().Save();
}

}  // namespace sniper
