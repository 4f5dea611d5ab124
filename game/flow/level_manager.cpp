/*
 * Turns a level counter into a live copy of a database template and swaps it in for the previous
 * one. CreateLevel is the centre: it picks an index, destroys the live level, checks the data,
 * copies the template, sets the background, publishes the copy through Level::SetInstance and, on
 * request, stores the counter. The database index and the stored counter are separate values,
 * which differ after a random draw or a forced level. The database is looked up again on each use,
 * so nothing here holds a pointer into it between calls.
 */
#include "game/flow/level_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/data/copy.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "game/flow/background_script.h"
#include "game/flow/editor_database.h"
#include "game/flow/level.h"
#include "game/flow/main_data.h"
#include "game/persistence/cache_util.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<LevelManager>;

const std::vector<engine::LazyAssetRef<engine::Template>>* LevelDatas() {
    EditorDatabase* database = EditorDatabase::Instance();
    return database ? &database->levelDatas : nullptr;
}

// Signed on purpose: a missing and an empty database both give 0, and count - 1 is then -1 instead
// of wrapping round.
int32_t CountOf(const std::vector<engine::LazyAssetRef<engine::Template>>* levels) {
    return levels ? static_cast<int32_t>(levels->size()) : 0;
}

}  // namespace

LevelManager* LevelManager::Instance() {
    if (LevelManager* instance = Single::Recorded()) return instance;
    return Init();
}

LevelManager* LevelManager::Init() {
    // Initialize is handed over as the set-up step, so both the first access and OnCreate go
    // through the same path.
    return Single::Get([](LevelManager& manager) { manager.Initialize(); });
}

void LevelManager::Initialize() {
    Debug::D("LevelManager.DebugEnabled");
    SetEnabled(true);
}

void LevelManager::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Init(); });
}

void LevelManager::CreateCurrentLevel() {
    MainData* data = MainData::Instance();
    CreateLevel(data ? data->currentLevel : 0, true);
}

void LevelManager::CreateLevel(int32_t index, bool isRewriteMainDataLevelId) {
    Debug::D("CreateLevel {0}/{1}", index, isRewriteMainDataLevelId);
    const auto* levels = LevelDatas();
    const int32_t count = CountOf(levels);

    currentIndex = index;
    // With 10 templates, index 12 is above 9 and is replaced by a draw from Range(0, 10); index
    // itself stays 12 for the counter below.
    if (index > count - 1) currentIndex = engine::World::Current().GetRandom().Range(0, count);
    if (alwaysLoadLevelId != -1) {
        engine::Log::Warning(
            "<color=yellow>Caution, alwaysLoadLevelId is not -1, so it will load always the same level! "
            "levelId: "
            "{0}</color>",
            alwaysLoadLevelId);
        // Overrides the draw too, but not index, so progress is still stored while the same level
        // is forced.
        currentIndex = alwaysLoadLevelId;
    }
    // Runs before the data checks, so each early return below leaves no live level and an
    // unchanged counter.
    if (currentLevel) DestroyCurrentLevel();
    if (count == 0) engine::Log::Error("You forgot fill level data?");
    Debug::D("CreateLevel try with id {0} selected id : {1} max lvl: {2}", index, currentIndex, count - 1);

    if (count == 0) {
        engine::Log::Error("levelDatas is empty!");
        return;
    }
    // A negative index is a caller's error; it is refused like one past the end rather than read.
    if (currentIndex < 0 || currentIndex >= count) {
        engine::Log::Error("levelDatas is out of range db:{0}, id:{1}", count, currentIndex);
        return;
    }
    const engine::LazyAssetRef<engine::Template>& levelTemplate = (*levels)[currentIndex];
    if (!levelTemplate) {
        engine::Log::Error("levelDatas at index {0} is null", currentIndex);
        return;
    }

    engine::SceneObject& copy = engine::CreateCopy(*levelTemplate, nullptr);
    Level* level = copy.Get<Level>();
    if (!level) {
        // Without a Level the copy could never be destroyed as the current level: drop it.
        engine::Log::Error("levelDatas at index {0} has no Level on its root", currentIndex);
        engine::Destroy(copy);
        return;
    }
    currentLevel = level;

    if (BackgroundScript* background = BackgroundScript::Instance()) {
        EditorDatabase* database = EditorDatabase::Instance();
        if (database && currentIndex < static_cast<int32_t>(database->backgroundColors.size())) {
            // Colours pair with templates by index. With 10 templates and 6 colours, index 7 only
            // logs and sets no material.
            background->SetMaterial(database->backgroundColors[currentIndex]);
        } else {
            engine::Log::Info("Cant create bg for level with index {0}", currentIndex);
        }
    }

    Level::SetInstance(level);

    if (isRewriteMainDataLevelId) {
        if (MainData* data = MainData::Instance()) {
            // Past the last level the player stays on it (a random template each time).
            data->currentLevel = std::min(index, MainData::kLastLevelCounter);
            CacheUtil::Set("currentLevel", data->currentLevel);
        }
    }
}

void LevelManager::DestroyCurrentLevel() {
    Level* level = currentLevel.Get();
    if (!level) return;
    Debug::D("DestroyCurrentLevel {0}", level->Owner().Name());
    level->DestroySelf();
    // The scene object lives on until the end of the frame, so the reference is cleared here
    // rather than left to expire.
    currentLevel = nullptr;
}

int32_t LevelManager::GetLevelIdInList() const {
    Level* level = currentLevel.Get();
    const auto* levels = LevelDatas();
    if (!level || !levels) return -1;
    for (size_t i = 0; i < levels->size(); ++i) {
        const auto& levelTemplate = (*levels)[i];
        // Relies on copies being named after their template: "Forest" matches "Forest(Clone)". A
        // renamed copy gives -1, and of two templates with the same name the lower index wins.
        if (levelTemplate && levelTemplate->Name() + "(Clone)" == level->Owner().Name()) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void LevelManager::CheckAllLevels() const {
    const auto* levels = LevelDatas();
    if (CountOf(levels) == 0) {
        engine::Log::Error("levelDatas is empty!");
        return;
    }
    // The result is ignored so that one pass reports every empty entry instead of stopping at the
    // first.
    for (int32_t i = 0; i < CountOf(levels); ++i)
        IsLevelValidLogs(i);
}

bool LevelManager::IsLevelValidLogs(int32_t levelId) const {
    Debug::D("IsLevelValidLogs {0}", levelId);
    const auto* levels = LevelDatas();
    // The range test must come before the subscript; it also covers a null list, whose count is 0.
    if (levelId >= 0 && levelId < CountOf(levels) && (*levels)[levelId]) return true;
    engine::Log::Error("levelDatas at index {0} is null", levelId);
    return false;
}

void LevelManager::Reflect(engine::Fields& f) {
    f("alwaysLoadLevelId", alwaysLoadLevelId);
}

}  // namespace sniper
