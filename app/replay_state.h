#pragma once
// What a replay compares: the levels a run was made against, the stored preferences it
// started from, and the state it reached (actors, buildings, stored progress).

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "engine/loop/world.h"
#include "engine/storage/prefs_store.h"

namespace sniper::app {

/// One entry of the level database of the world's scene.
struct LevelEntry {
    int number = 1;
    std::string path;
    bool loaded = false;
};
/// The level database in order; empty when the scene has none.
std::vector<LevelEntry> LevelDatabase(engine::World& world);
/// The level's number, path and the hash of its file's bytes.
PlayedLevel PlayedLevelOf(const LevelEntry& entry, const std::filesystem::path& contentDir);
/// "levels/level_03.json differs; level 4 is levels/x.json now, ..." for every recorded level
/// that the database or the files hold otherwise now; empty when all are the same. Levels
/// added since do not count.
std::string DescribeLevelDifference(const std::vector<PlayedLevel>& recorded,
                                    const std::vector<LevelEntry>& now,
                                    const std::filesystem::path& contentDir);

std::vector<StoredPref> SnapshotPrefs(engine::PrefsStore& store);
/// Writes every value into the store; false when a write failed.
bool RestorePrefs(const std::vector<StoredPref>& prefs, engine::PrefsStore& store);

/// The world's state now: every actor's health, death and position (to 1e-3), every
/// building's state and position, and the stored preferences.
StateDigest DigestOf(engine::World& world);
/// "actors alive 3 with health 250 in the recording, 2 with health 100 now; the stored
/// progress differs": the parts that differ.
std::string DescribeStateDifference(const StateDigest& recorded, const StateDigest& now);

}  // namespace sniper::app
