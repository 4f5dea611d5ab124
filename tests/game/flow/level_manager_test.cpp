/*
 * Runs the real start scene and checks how LevelManager turns the saved level counter into a live
 * level. The counter in MainData and PlayerPrefs selects an entry of the database's levelDatas;
 * the manager removes the live level, copies the template, publishes the copy as Level::Instance()
 * and sets the matching background. Tests call Start() first, because the managers come from the
 * loaded scene, and then bend the database or the counter to reach the edge cases. A replaced
 * level loses its role at once, but its object lives until the end of the frame, so several tests
 * depend on where they run a frame.
 */
#include "game/flow/level_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/ref.h"
#include "engine/data/asset_store.h"
#include "engine/ui/image.h"
#include "game/flow/background_script.h"
#include "game/flow/editor_database.h"
#include "game/motion/camera_mover.h"
#include "game/persistence/player_prefs.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class LevelManagerTest : public StartSceneTest {
protected:
    // Both accessors dereference the instance unchecked, so they may be used only once Start() has
    // loaded the scene.
    LevelManager& Levels() { return *LevelManager::Instance(); }
    EditorDatabase& Database() { return *EditorDatabase::Instance(); }
};

TEST_F(LevelManagerTest, TheCounterPicksTheTemplateAndItsBackground) {
    Start();
    for (int32_t index : {0, 1, 2}) {
        Levels().CreateLevel(index, true);
        // Template names count from one and copies get a suffix: index 0 gives "Level_01(Clone)".
        EXPECT_EQ(LevelName(), "Level_0" + std::to_string(index + 1) + "(Clone)");
        EXPECT_EQ(Levels().currentIndex, index);
        EXPECT_EQ(Levels().GetLevelIdInList(), index);
        EXPECT_EQ(BackgroundScript::Instance()->material, Database().backgroundColors[index]);
        EXPECT_EQ(BackgroundScript::Instance()->Get<engine::Image>()->material,
                  Database().backgroundColors[index]);
        EXPECT_EQ(Data().currentLevel, index);
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), index);
    }
}

TEST_F(LevelManagerTest, PastTheEndARandomTemplateIsBuiltAndTheCounterKeepsCounting) {
    Start();
    std::set<int32_t> seen;
    for (int i = 0; i < 40; ++i) {
        // Must lie past the end of levelDatas. If the list grew beyond 20 entries, each round
        // would build the same level and the check on seen would fail.
        Data().currentLevel = 20;
        Levels().CreateCurrentLevel();
        ASSERT_NE(Level::Instance(), nullptr);
        const int32_t picked = Levels().GetLevelIdInList();
        EXPECT_EQ(picked, Levels().currentIndex);
        EXPECT_GE(picked, 0);
        EXPECT_LT(picked, static_cast<int32_t>(Database().levelDatas.size()));
        seen.insert(picked);
        // The random pick shows up in currentIndex only; the counter keeps 20 in memory and in the
        // saved preferences.
        EXPECT_EQ(Data().currentLevel, 20);
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 20);
    }
    // Forty draws make it practically impossible for random picks to land on a single template
    // each time.
    EXPECT_GT(seen.size(), 1u) << "a restart past the end draws again";
}

TEST_F(LevelManagerTest, TheTestSwitchOverridesTheCounterWithAWarning) {
    Start();
    // An index into levelDatas, so 2 gives Level_03, while the counter's 7 stays untouched.
    Levels().alwaysLoadLevelId = 2;
    Data().currentLevel = 7;
    Levels().CreateCurrentLevel();
    EXPECT_EQ(LevelName(), "Level_03(Clone)");
    EXPECT_EQ(Data().currentLevel, 7);
    EXPECT_TRUE(
        World().Log().Contains("<color=yellow>Caution, alwaysLoadLevelId is not -1, so it will load always "
                               "the same level! levelId: 2</color>",
                               engine::LogLevel::Warning));
}

TEST_F(LevelManagerTest, ALevelWithoutItsBackgroundKeepsTheOldOne) {
    Start();
    // Leaves backgrounds for indices 0 and 1, so level 1 still sets its own and level 2 finds
    // none.
    Database().backgroundColors.resize(2);
    Levels().CreateLevel(1, true);
    auto shown = BackgroundScript::Instance()->material;
    Levels().CreateLevel(2, true);
    EXPECT_EQ(LevelName(), "Level_03(Clone)");
    EXPECT_EQ(BackgroundScript::Instance()->material, shown);
    EXPECT_TRUE(World().Log().Contains("Cant create bg for level with index 2"));
}

TEST_F(LevelManagerTest, CreatingALevelDestroysTheLiveOneFirst) {
    Start();
    // A Ref turns false once its object is destroyed; a raw pointer would dangle after the frame
    // below.
    engine::Ref<Level> first = Level::Instance();
    Levels().CreateLevel(1, true);
    EXPECT_NE(Level::Instance(), first.Get());
    EXPECT_EQ(Levels().currentLevel.Get(), Level::Instance());
    World().Frames(1);
    EXPECT_FALSE(first) << "the old level is gone at the end of the frame";
    EXPECT_EQ(World().Scene().FindAll<Level>().size(), 1u);
}

// The start reads only the level it plays; each other level is read at its first use, and
// playing it again (the next round of the campaign, a restart) reads no file.
TEST_F(LevelManagerTest, EachLevelFileIsReadAtItsFirstUseOnly) {
    Start();
    ASSERT_GE(Database().levelDatas.size(), 3u);
    EXPECT_TRUE(Database().levelDatas[0].IsLoaded());
    for (size_t i = 1; i < Database().levelDatas.size(); ++i)
        EXPECT_FALSE(Database().levelDatas[i].IsLoaded()) << "level " << i + 1 << " was read at start";
    const size_t atStart = engine::Assets().FilesRead();
    // Start() has already loaded index 0, so in the first round the reads come from 1 and 2.
    // Ending on 0 also means that the second round never begins with the level that is live.
    for (int32_t index : {1, 2, 0}) {
        Levels().CreateLevel(index, false);
        World().Frames(2);
        ASSERT_EQ(LevelName(), "Level_0" + std::to_string(index + 1) + "(Clone)");
    }
    const size_t afterFirstRound = engine::Assets().FilesRead();
    EXPECT_GT(afterFirstRound, atStart) << "the levels were not read when first played";
    for (int32_t index : {1, 2, 0}) {
        Levels().CreateLevel(index, false);
        World().Frames(2);
    }
    EXPECT_EQ(engine::Assets().FilesRead(), afterFirstRound);
}

TEST_F(LevelManagerTest, DestroyClearsTheCurrentLevelAtOnce) {
    Start();
    engine::Ref<Level> level = Level::Instance();
    Levels().DestroyCurrentLevel();
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_EQ(Levels().currentLevel.Get(), nullptr);
    EXPECT_EQ(Levels().GetLevelIdInList(), -1);
    // With no level left, a second call must do nothing harmful.
    Levels().DestroyCurrentLevel();
    World().Frames(1);
    EXPECT_FALSE(level);
}

TEST_F(LevelManagerTest, DestroySelfOfAnOlderLevelLeavesTheCurrentOne) {
    Start();
    // A raw pointer works here because no frame runs before DestroySelf: the replaced level is
    // still waiting for the end of the frame. Adding a frame in between would leave it dangling.
    Level* old = Level::Instance();
    Levels().CreateLevel(1, true);
    Level* current = Level::Instance();
    old->DestroySelf();
    // The older level may clear the instance only if it still holds it; otherwise its late removal
    // would wipe out its successor.
    EXPECT_EQ(Level::Instance(), current);
}

// The sniper levels keep the camera where the rig has it; a plain level moves the menu camera.
TEST_F(LevelManagerTest, APlainLevelPlacesTheMenuCameraAtItsViewpoint) {
    Start();
    auto root = engine::SceneObject::Create("PlainLevel");
    engine::SceneObject& view = root->AdoptChild(engine::SceneObject::Create("Viewpoint"));
    view.GetTransform().SetLocalPosition({3, 20, -40});
    // The viewpoint is a child of the level's root, so it is copied along with the level.
    root->Add<Level>().cameraPos = &view.GetTransform();
    Database().levelDatas[1] =
        engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(std::move(root)));
    Levels().CreateLevel(1, true);
    // Taken from the live copy, not from view, which belongs to the template: the camera has to
    // target the object in the scene.
    engine::Transform& viewpoint = *Level::Instance()->cameraPos;
    engine::Transform& camera = CameraMover::Instance()->GetTransform();
    EXPECT_EQ(camera.Position(), viewpoint.Position());
    EXPECT_EQ(CameraMover::Instance()->currentTarget.Get(), &viewpoint);
}

TEST_F(LevelManagerTest, ACopyWithoutALevelIsDroppedWithAnError) {
    Start();
    auto notALevel = std::make_shared<engine::Template>(engine::SceneObject::Create("Scenery"));
    Database().levelDatas[1] = engine::AssetRef<engine::Template>(notALevel);
    Levels().CreateLevel(1, true);
    // The old level was removed before the copy was made, so a failed creation leaves no level at
    // all.
    EXPECT_EQ(Level::Instance(), nullptr);
    EXPECT_TRUE(
        World().Log().Contains("levelDatas at index 1 has no Level on its root", engine::LogLevel::Error));
    World().Frames(1);
    EXPECT_EQ(World().Scene().FindObject("Scenery(Clone)"), nullptr);
    // Start() played level 0, and the failed creation must not move the counter to 1.
    EXPECT_EQ(Data().currentLevel, 0);
}

TEST_F(LevelManagerTest, CheckAllLevelsNamesEveryEmptyEntry) {
    Start();
    Levels().CheckAllLevels();
    // A clean log at this point ties the two errors counted below to the two emptied entries.
    EXPECT_EQ(World().Log().Count(engine::LogLevel::Error), 0);
    Database().levelDatas[1] = nullptr;
    Database().levelDatas[2] = nullptr;
    Levels().CheckAllLevels();
    EXPECT_TRUE(World().Log().Contains("levelDatas at index 1 is null", engine::LogLevel::Error));
    EXPECT_TRUE(World().Log().Contains("levelDatas at index 2 is null", engine::LogLevel::Error));
    EXPECT_EQ(World().Log().Count(engine::LogLevel::Error), 2);
    Database().levelDatas.clear();
    Levels().CheckAllLevels();
    EXPECT_TRUE(World().Log().Contains("levelDatas is empty!", engine::LogLevel::Error));
}

}  // namespace
}  // namespace sniper::testing
