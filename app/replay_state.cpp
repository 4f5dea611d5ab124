/*
 * Reduces a world to values that can be compared between two runs. Recording and playback call the
 * same functions, so both sides hash the same fields in the same order; changing either the fields
 * or the order makes existing recordings mismatch. Levels are compared by path and file hash
 * before play, while the digest covers actors, buildings and stored preferences during it. The
 * digest keeps a few plain counts beside its hashes, so that a difference can be described in
 * words.
 */
#include "app/replay_state.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/fnv_hash.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/storage/preferences.h"
#include "game/actors/actor.h"
#include "game/combat/building.h"
#include "game/combat/building_manager.h"
#include "game/flow/editor_database.h"

namespace sniper::app {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so it hashes like an empty file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddPosition(Fnv1a& hash, engine::Vec3 position) {
    // Rounded to a millimetre, so that a last-bit difference in a sum does not count as a
    // different state while a real one does.
    for (int i = 0; i < 3; ++i) {
        const float v = position[i];
        // 1.2341 and 1.2343 both become 1234, while 1.2361 becomes 1236. NaN and the infinities
        // have no rounded integer, so they share one fixed marker value.
        hash.Add(std::isfinite(v) ? static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0))
                                  : std::numeric_limits<int64_t>::min());
    }
}

}  // namespace

std::vector<LevelEntry> LevelDatabase(engine::World& world) {
    std::vector<LevelEntry> entries;
    const EditorDatabase* database = world.GetScene().FindFirst<EditorDatabase>(true);
    if (!database) return entries;
    for (size_t i = 0; i < database->levelDatas.size(); ++i) {
        const auto& level = database->levelDatas[i];
        // Numbers start at 1, and each slot gets an entry whether or not it is loaded, so entry
        // number N sits at index N - 1. The level comparison relies on that.
        entries.push_back({static_cast<int>(i) + 1, level.Path(), level.IsLoaded()});
    }
    return entries;
}

PlayedLevel PlayedLevelOf(const LevelEntry& entry, const fs::path& contentDir) {
    Fnv1a hash;
    // The content folder is used just to find the file; the result keeps the path as the database
    // gives it, so recordings do not depend on where the content lies.
    hash.Add(ReadBytes(contentDir / entry.path));
    return {entry.number, entry.path, hash.Value()};
}

std::string DescribeLevelDifference(const std::vector<PlayedLevel>& recorded,
                                    const std::vector<LevelEntry>& now, const fs::path& contentDir) {
    std::string text;
    const auto add = [&text](const std::string& difference) {
        text += (text.empty() ? "" : "; ") + difference;
    };
    for (const PlayedLevel& level : recorded) {
        // The subtraction is unsigned, so a recorded number 0 wraps to a huge index and is
        // reported as missing, just as level 9 is in a database of 8.
        const size_t index = static_cast<size_t>(level.number) - 1;
        if (index >= now.size()) {
            add("the level database has no level " + std::to_string(level.number) + " now");
        } else if (now[index].path != level.path) {
            add("level " + std::to_string(level.number) + " is " +
                (now[index].path.empty() ? "empty" : now[index].path) + " now, " + level.path +
                " in the recording");
        } else if (PlayedLevelOf(now[index], contentDir).hash != level.hash) {
            add(level.path + " differs");
        }
    }
    return text;
}

// Keeps the order in which the store lists its keys, and the progress hash depends on that order.
// Each entry fills just the value field of its own type and leaves the others at their defaults.
std::vector<StoredPref> SnapshotPrefs(engine::PrefsStore& store) {
    std::vector<StoredPref> prefs;
    for (const std::string& key : store.Keys()) {
        const std::optional<engine::PrefsType> type = store.TypeOf(key);
        if (!type) continue;
        StoredPref pref{.key = key, .type = *type};
        switch (*type) {
            case engine::PrefsType::Int:
                pref.intValue = store.GetInt(key);
                break;
            case engine::PrefsType::Float:
                pref.floatValue = store.GetFloat(key);
                break;
            case engine::PrefsType::String:
                pref.stringValue = store.GetString(key);
                break;
        }
        prefs.push_back(std::move(pref));
    }
    return prefs;
}

// Keys the store already holds but the list lacks stay as they are, so an exact restore needs an
// empty store.
bool RestorePrefs(const std::vector<StoredPref>& prefs, engine::PrefsStore& store) {
    bool written = true;
    for (const StoredPref& pref : prefs) {
        switch (pref.type) {
            case engine::PrefsType::Int:
                // The store call stands left of the && so that it still runs after an earlier
                // failure; swapped, the first failure would skip the remaining writes.
                written = store.SetInt(pref.key, pref.intValue) && written;
                break;
            case engine::PrefsType::Float:
                written = store.SetFloat(pref.key, pref.floatValue) && written;
                break;
            case engine::PrefsType::String:
                written = store.SetString(pref.key, pref.stringValue) && written;
                break;
        }
    }
    return written;
}

// Results depend on the order in which the scene returns its objects, since each one is fed into a
// running hash.
StateDigest DigestOf(engine::World& world) {
    StateDigest digest;
    engine::Scene& scene = world.GetScene();

    Fnv1a actors;
    for (const Actor::Actor* actor : scene.FindAll<Actor::Actor>(true)) {
        actors.Add(actor->Owner().Name());
        actors.Add(actor->Health());
        actors.Add(actor->IsDead() ? 1 : 0);
        AddPosition(actors, actor->GetTransform().Position());
        // The dead are hashed above but not counted here. Two living actors with health 100 and
        // 150 and one dead give a count of 2 and a health of 250, with all three in the hash.
        if (!actor->IsDead()) {
            ++digest.actors;
            digest.actorsHealth += actor->Health();
        }
    }
    digest.actorsHash = actors.Value();

    Fnv1a buildings;
    for (const Building* building : scene.FindAll<Building>(true)) {
        buildings.Add(building->Owner().Name());
        buildings.Add(building->IsDestroyed() ? 1 : 0);
        AddPosition(buildings, building->GetTransform().Position());
        if (!building->IsDestroyed()) ++digest.buildings;
    }
    // The managers' own standing counts go into the same hash, so a manager that disagrees with
    // the recording shows up even when the buildings match.
    for (const BuildingManager* manager : scene.FindAll<BuildingManager>(true))
        buildings.Add(manager->Standing());
    digest.buildingsHash = buildings.Value();

    Fnv1a progress;
    for (const StoredPref& pref : SnapshotPrefs(engine::Preferences())) {
        progress.Add(pref.key);
        // The type is hashed along with the values, so a preference that changes its type counts
        // as a difference.
        progress.Add(static_cast<int>(pref.type));
        progress.Add(pref.intValue);
        progress.Add(pref.floatValue);
        progress.Add(pref.stringValue);
    }
    digest.progressHash = progress.Value();
    return digest;
}

std::string DescribeStateDifference(const StateDigest& recorded, const StateDigest& now) {
    std::vector<std::string> parts;
    // The totals are compared first because they say more. The hash decides only when they agree,
    // which is why the second message can give one set of numbers as true for both runs.
    if (recorded.actors != now.actors || recorded.actorsHealth != now.actorsHealth) {
        parts.push_back("actors alive " + std::to_string(recorded.actors) + " with health " +
                        std::to_string(recorded.actorsHealth) + " in the recording, " +
                        std::to_string(now.actors) + " with health " + std::to_string(now.actorsHealth) +
                        " now");
    } else if (recorded.actorsHash != now.actorsHash) {
        parts.push_back("an actor stands elsewhere or has other health (" + std::to_string(now.actors) +
                        " alive with health " + std::to_string(now.actorsHealth) + " in both)");
    }
    if (recorded.buildings != now.buildings) {
        parts.push_back("buildings standing " + std::to_string(recorded.buildings) + " in the recording, " +
                        std::to_string(now.buildings) + " now");
    } else if (recorded.buildingsHash != now.buildingsHash) {
        parts.push_back("a building stands elsewhere (" + std::to_string(now.buildings) +
                        " standing in both)");
    }
    // Progress is kept as a hash alone, so the message cannot say which preference changed.
    if (recorded.progressHash != now.progressHash) parts.push_back("the stored progress differs");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace sniper::app
