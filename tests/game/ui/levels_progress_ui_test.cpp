/*
 * Checks how the level counter becomes a row of coloured cells with a boss and a location icon,
 * and how the colours and icon lists are read from JSON. The place within the cycle picks the
 * current cell, and the number of finished cycles picks the icons. A test that sets the counter by
 * hand has to call UpdateProgress before reading the cells back through Row(), while the K key is
 * expected to do the repaint itself.
 */
#include "game/ui/levels_progress_ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "game/persistence/player_prefs.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class LevelsProgressUITest : public StartSceneTest {
protected:
    LevelsProgressUI& Progress() { return *Ui().tapToStartPanel.levelsProgress; }

    // 'C' completed, 'N' the current level, '-' still to come.
    std::string Row() {
        const LevelsProgressData& data = *Progress()._data;
        std::string row;
        for (const auto& cell : Progress()._cells) {
            const engine::Color color = cell->color;
            // A colour that matches neither counts as still to come, so the row is only meaningful
            // while the data's colours differ from one another.
            row += color == data.CompletedCellColor ? 'C' : color == data.CurrentCellColor ? 'N' : '-';
        }
        return row;
    }
};

TEST_F(LevelsProgressUITest, PaintsTheCycleAndPicksTheIconsFromTheCounter) {
    struct Case {
        int32_t counter;
        const char* row;
        int icon;
    };
    // Five cells, five levels per cycle and three boss icons, as the start scene has them.
    const Case cases[] = {
        {0, "N----", 0}, {4, "CCCCN", 0},  {5, "N----", 1},  {7, "CCN--", 1},
        {9, "CCCCN", 1}, {10, "N----", 2}, {14, "CCCCN", 2}, {15, "N----", 0},
    };
    Start();
    const LevelsProgressData& data = *Progress()._data;
    // The table's icon numbers depend on these sizes, so a changed start scene stops here and not
    // in a confusing mismatch.
    ASSERT_EQ(data.BossesIcons.size(), 3u);
    ASSERT_EQ(Progress()._cells.size(), 5u);
    // Counter 7 is place 7 % 5 = 2 of cycle 7 / 5 = 1, which gives CCN-- and icon 1. Counter 15
    // opens cycle 3, and 3 % 3 wraps round to icon 0.
    for (const Case& c : cases) {
        Data().currentLevel = c.counter;
        Progress().UpdateProgress();
        EXPECT_EQ(Row(), c.row) << "counter " << c.counter;
        EXPECT_EQ(Progress()._bossIcon->sprite, data.BossesIcons[c.icon]) << "counter " << c.counter;
        EXPECT_EQ(Progress()._locationIcon->sprite, data.LocationsIcons[c.icon]) << "counter " << c.counter;
    }
}

TEST_F(LevelsProgressUITest, ANegativeCounterPaintsTheFirstLevelInsteadOfReadingBeforeTheIcons) {
    Start();
    const LevelsProgressData& data = *Progress()._data;
    // In C++ -1 % 5 is -1, an index before the first cell, while -5 gives place 0 but cycle -1.
    // The lowest int32 is included because it has no positive counterpart.
    for (int32_t counter : {-1, -5, -16, std::numeric_limits<int32_t>::min()}) {
        Data().currentLevel = counter;
        Progress().UpdateProgress();
        EXPECT_EQ(Row(), "N----") << "counter " << counter;
        EXPECT_EQ(Progress()._bossIcon->sprite, data.BossesIcons[0]) << "counter " << counter;
        EXPECT_EQ(Progress()._locationIcon->sprite, data.LocationsIcons[0]) << "counter " << counter;
    }
}

TEST_F(LevelsProgressUITest, DataWithoutIconsOrCellsPaintsWhatItCan) {
    Start();
    auto bare = std::make_shared<LevelsProgressData>();
    auto iconBefore = Progress()._bossIcon->sprite;
    Progress()._data = engine::AssetRef<LevelsProgressData>(bare);
    // Zero levels per cycle cannot serve as a divisor. Counter 6 still paints the second cell,
    // which matches a cycle as long as the five cells: 6 % 5 = 1.
    Progress()._levelsInCycle = 0;
    Data().currentLevel = 6;
    Progress().UpdateProgress();
    EXPECT_EQ(Row(), "CN---");
    // Data without icons leaves the old sprite in place.
    EXPECT_EQ(Progress()._bossIcon->sprite, iconBefore);

    Progress()._cells.clear();
    // With no cells left there is nothing to compare; the call just has to return.
    Progress().UpdateProgress();
}

TEST_F(LevelsProgressUITest, TheKKeyAdvancesAndStoresTheCounter) {
    Start();
    World().Input().KeyPress(engine::Key::K);
    // The key takes effect as frames run. The test makes no UpdateProgress call, so the repaint
    // and the stored counter both have to come from the key press.
    World().Frames(3);
    EXPECT_EQ(Data().currentLevel, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 1);
    EXPECT_EQ(Row(), "CN---");
}

TEST(LevelsProgressDataTest, ReadsColoursAndIconsAndReportsBadFields) {
    GameTestWorld world;
    engine::ContentErrors errors;
    // Four faults in one input: a colour that cannot be read, a sprite that does not exist, an
    // unknown field, and one location icon for two bosses. Load reports each in errors and still
    // returns usable data.
    auto data =
        LevelsProgressData::Load(engine::Json::parse(R"({
        "DefaultCellColor": [0.1, 0.2, 0.3], "CurrentCellColor": "#FF0000", "CompletedCellColor": "green?",
        "LocationsIcons": ["sprites/levels_progress/location_01.png"],
        "BossesIcons": ["sprites/levels_progress/boss_01.png", "sprites/missing.png"], "Extra": 1 })"),
                                 "data/test.json", errors, &world.World().Statics<engine::AssetStore>());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->DefaultCellColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(data->CurrentCellColor, engine::Color::Red);
    EXPECT_EQ(data->CompletedCellColor, LevelsProgressData{}.CompletedCellColor)
        << "a bad colour keeps the default";
    // The missing sprite keeps its place as an empty reference, so the list stays as long as the
    // input.
    ASSERT_EQ(data->BossesIcons.size(), 2u);
    EXPECT_TRUE(data->BossesIcons[0]);
    EXPECT_FALSE(data->BossesIcons[1]);
    std::string all;
    // The paths are joined so that one search finds each of them and a failure prints the whole
    // list.
    for (const auto& error : errors)
        all += error.jsonPath + " ";
    EXPECT_NE(all.find("/CompletedCellColor"), std::string::npos) << all;
    EXPECT_NE(all.find("/BossesIcons/1"), std::string::npos) << all;
    EXPECT_NE(all.find("/Extra"), std::string::npos) << all;
    EXPECT_NE(all.find("/LocationsIcons"), std::string::npos) << "fewer locations than bosses: " << all;
}

}  // namespace
}  // namespace sniper::testing
