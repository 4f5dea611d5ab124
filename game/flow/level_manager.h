#pragma once
// LevelManager: builds the level of the current counter from the level database and keeps
// exactly one live level. Past the end of the database each creation draws a random template.

#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class Level;

class LevelManager : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "LevelManager";
    using Debug = DebugLog<LevelManager>;

    /// The live level copy, or null.
    engine::Ref<Level> currentLevel;
    /// Database index of the last level created.
    int32_t currentIndex = 0;
    /// When not -1, every creation uses this database index (a designer's test switch).
    int32_t alwaysLoadLevelId = -1;

    /// The instance; the first access finds it. Null when the scene has none.
    static LevelManager* Instance();

    /// CreateLevel(main data counter, true).
    void CreateCurrentLevel();
    /// Builds the level of database index `index` (a random one past the end), destroying a live
    /// level first. With `isRewriteMainDataLevelId` the counter becomes `index` and is stored.
    /// Bad data is logged and leaves no level. `index` must not be negative.
    void CreateLevel(int32_t index, bool isRewriteMainDataLevelId);
    /// The live level destroys itself; currentLevel and Level::Instance() clear at once.
    void DestroyCurrentLevel();
    /// Index of the template the live level was copied from (by name), -1 when none.
    int32_t GetLevelIdInList() const;

    /// CreateLevel(1, true), a developer's shortcut.
    void CreateLevel1() { CreateLevel(1, true); }
    /// Developer check of the database: logs every empty entry (or an empty database).
    void CheckAllLevels() const;
    /// True when the template at `levelId` is set; logs the problem otherwise.
    bool IsLevelValidLogs(int32_t levelId) const;

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    static LevelManager* Init();
    void Initialize();
};

}  // namespace sniper
