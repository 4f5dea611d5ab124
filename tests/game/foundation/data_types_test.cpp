/*
 * Tests the name bindings of a component: storing the names of bound objects, finding objects
 * again by those names, and renaming objects after the fields that hold them. DataTypes reaches
 * the bindings through the component's Reflect, going into lists and nested records. The fixture
 * builds a scene in which two parents have children of the same names, so a lookup by name alone
 * and one below a parent give different results. Tests that need bound fields call BindAll first,
 * and the log shows the order of the walk.
 */
#include "game/foundation/data_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/foundation/button_string.h"
#include "game/foundation/collector_script.h"
#include "game/foundation/game_object_string.h"
#include "game/foundation/image_string.h"
#include "game/foundation/mono_string.h"
#include "game/foundation/script_string.h"
#include "game/foundation/text_string.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

struct Spinner : engine::Behaviour {};

// A panel component whose bindings sit directly, in lists and in nested records.
struct Menu : engine::Behaviour {
    struct Row {
        ButtonString m_playButton;
        // The same field name as in Menu, so the rename test can tell a list entry from the direct
        // field by its index.
        void Reflect(engine::Fields& f) { f("m_playButton", m_playButton); }
    };
    struct Panel {
        ImageString m_icon;
        void Reflect(engine::Fields& f) { f("m_icon", m_icon); }
    };

    ButtonString m_playButton;
    TextString _titleText;
    std::vector<GameObjectString> m_items;
    std::vector<Row> rows;
    Panel panel;
    ScriptString<Spinner> m_spinner;
    // Not a binding, like the reference after it: the walk visits both and only logs them as
    // ignored.
    int32_t count = 0;
    engine::Ref<engine::SceneObject> nothing;

    // The order of these calls is the order of the walk, and the strings are the names that
    // renaming works from. Changing either changes the expected log or object names.
    void Reflect(engine::Fields& f) override {
        f("m_playButton", m_playButton);
        f("_titleText", _titleText);
        f("m_items", m_items);
        f("rows", rows);
        f("panel", panel);
        f("m_spinner", m_spinner);
        f("count", count);
        f("nothing", nothing);
    }
};

// Decoy/{Play, Title} comes first in scene order; Menu/{Play, Title, ItemA, ItemB, Row, Icon, Spin}.
class DataTypesTest : public ::testing::Test {
protected:
    DataTypesTest() {
        auto& scene = tw.Scene();
        // Has to be created before Menu: the lookup by name alone is expected to find the first
        // Play in the scene, and this makes it the wrong one for Menu.
        auto& decoy = scene.CreateObject("Decoy");
        decoyPlay = &scene.CreateObject("Play", &decoy).Add<engine::Button>();
        scene.CreateObject("Title", &decoy).Add<engine::Text>();
        auto& menuObject = scene.CreateObject("Menu");
        play = &scene.CreateObject("Play", &menuObject).Add<engine::Button>();
        title = &scene.CreateObject("Title", &menuObject).Add<engine::Text>();
        itemA = &scene.CreateObject("ItemA", &menuObject);
        itemB = &scene.CreateObject("ItemB", &menuObject);
        row = &scene.CreateObject("Row", &menuObject).Add<engine::Button>();
        icon = &scene.CreateObject("Icon", &menuObject).Add<engine::Image>();
        spinner = &scene.CreateObject("Spin", &menuObject).Add<Spinner>();
        menu = &menuObject.Add<Menu>();
        // The walk handles the elements a list has, so the lists get their sizes before BindAll
        // indexes them.
        menu->m_items.resize(2);
        menu->rows.resize(1);
        scene.CreateObject("Collector").Add<CollectorScript>();
        // Drops what the setup logged, so that LogTexts returns only lines of the test itself.
        tw.Log().Clear();
    }
    void BindAll() {
        menu->m_playButton.Value = play;
        menu->_titleText.Value = title;
        menu->m_items[0].Value = itemA;
        menu->m_items[1].Value = itemB;
        menu->rows[0].m_playButton.Value = row;
        menu->panel.m_icon.Value = icon;
        menu->m_spinner.m_value = spinner;
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const auto& line : tw.Log().Lines())
            texts.push_back(line.text);
        return texts;
    }

    TestWorld tw;
    // Plain pointers to objects that belong to the scene in tw; they are filled in the constructor
    // and valid while that world keeps the objects.
    engine::Button *decoyPlay, *play, *row;
    engine::Text* title;
    engine::Image* icon;
    Spinner* spinner;
    engine::SceneObject *itemA, *itemB;
    Menu* menu;
};

TEST_F(DataTypesTest, SavingWalksBindingsListsAndNestedRecordsInFieldOrder) {
    BindAll();
    // An entry without an object keeps the name it had, and still logs its SaveName line.
    menu->m_items[1].Value = nullptr;
    menu->m_items[1].m_nameOfObject = "Kept";
    DataTypes::GetNamesAll(*menu);
    EXPECT_EQ(menu->m_playButton.m_nameOfObject, "Play");
    EXPECT_EQ(menu->_titleText.m_nameOfObject, "Title");
    EXPECT_EQ(menu->m_items[0].m_nameOfObject, "ItemA");
    EXPECT_EQ(menu->m_items[1].m_nameOfObject, "Kept");
    EXPECT_EQ(menu->rows[0].m_playButton.m_nameOfObject, "Row");
    EXPECT_EQ(menu->panel.m_icon.m_nameOfObject, "Icon");
    EXPECT_EQ(menu->m_spinner.m_nameOfObject, "Spin");
    // A list logs one line and then its elements. A record inside a list adds no line of its own,
    // while the directly held panel does. The script binding logs as MonoString.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{
                  "ButtonString SaveName", "TextString SaveName", "ListExtraction m_items",
                  "GameObjectString SaveName", "GameObjectString SaveName", "ListExtraction rows",
                  "ButtonString SaveName", "SerializableClassExtraction panel", "ImageString SaveName",
                  "MonoString SaveName", "int32 IgnoredSave", "??? IgnoredSave"}));
}

TEST_F(DataTypesTest, LoadingByNameTakesTheFirstObjectAndByParentTheOneBelowIt) {
    BindAll();
    DataTypes::GetNamesAll(*menu);
    Menu fresh;
    fresh.m_playButton.m_nameOfObject = menu->m_playButton.m_nameOfObject;
    fresh._titleText.m_nameOfObject = "Title";
    // Copying the list brings the object pointers along with the names. They are cleared next, so
    // a pointer found afterwards can only come from the lookup.
    fresh.m_items = menu->m_items;
    for (auto& item : fresh.m_items)
        item.Value = nullptr;
    fresh.m_spinner.m_nameOfObject = "Spin";
    DataTypes::FindByNamesAll(fresh);
    EXPECT_EQ(fresh.m_playButton.Value, decoyPlay) << "the name index holds the first Play";
    EXPECT_EQ(fresh.m_items[1].gameObject(), itemB);
    EXPECT_EQ(fresh.m_spinner.Value(), spinner);

    Menu underMenu;
    underMenu.m_playButton.m_nameOfObject = "Play";
    underMenu._titleText.m_nameOfObject = "Title";
    DataTypes::FindByParentNamesChildren("Menu", underMenu, "");
    EXPECT_EQ(underMenu.m_playButton.Value, play);
    EXPECT_EQ(underMenu._titleText.text(), "");
    // Decoy has a Title too, and an earlier one, so this shows that the search stayed below Menu.
    EXPECT_EQ(underMenu._titleText.gameObject(), &title->Owner());

    Menu byRoot;
    byRoot.m_playButton.m_nameOfObject = "Play";
    DataTypes::FindByRootNamesChildren("Decoy", byRoot, "Menu");
    EXPECT_EQ(byRoot.m_playButton.Value, play) << "the given root name wins over the component's";
}

TEST_F(DataTypesTest, RenamingNamesObjectsAfterTheirFields) {
    BindAll();
    DataTypes::RenameObjectsLikeScriptNames(*menu);
    EXPECT_EQ(play->Owner().Name(), "PlayButton");
    EXPECT_EQ(title->Owner().Name(), "TitleText");
    EXPECT_EQ(itemA->Name(), "Items (0)");
    EXPECT_EQ(itemB->Name(), "Items (1)");
    // The entry takes the name of the inner field and the index of its list element: m_playButton
    // in rows[0] becomes "PlayButton (0)". The list's own name does not appear.
    EXPECT_EQ(row->Owner().Name(), "PlayButton (0)");
    EXPECT_EQ(icon->Owner().Name(), "Icon");
    EXPECT_EQ(spinner->Owner().Name(), "Spinner");
    // Renaming also updates the stored name, so the binding still matches its object.
    EXPECT_EQ(menu->m_items[1].m_nameOfObject, "Items (1)");
    // The prefix is stripped repeatedly: "m_m_button" loses both "m_" before its first letter is
    // raised. The second argument is appended unchanged.
    EXPECT_EQ(DataTypes::ScriptName("m_m_button", ""), "Button");
    EXPECT_EQ(DataTypes::ScriptName("_x", " (3)"), "X (3)");
}

}  // namespace
}  // namespace sniper::testing
