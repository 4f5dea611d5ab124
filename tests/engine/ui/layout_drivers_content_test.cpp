// The layout drivers as a designer writes them: a safe-area root holding a card that shrinks to
// fit and a counter placed anew sideways, loaded from a content file and turned back and forth.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_file.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;

// Coins is written for upright use, hung from the top left corner; its OrientationLayout holds the
// values for sideways use, hung from the top centre. No landscape size is given, so 300 by 100
// serves both ways. y runs upwards, so the -20 offsets move down from the top edge.
constexpr const char* kMenu = R"({
    "name": "Menu",
    "components": [
        {"type": "Canvas", "scaleMode": 2, "referenceResolution": [1080, 1920]},
        {"type": "UiRect"}
    ],
    "children": [{
        "name": "Safe",
        "components": [{"type": "UiRect"}, {"type": "SafeArea"}],
        "children": [
            {"name": "Card",
             "components": [{"type": "UiRect", "sizeDelta": [920, 1180]}, {"type": "ShrinkToFit", "margin": 40}],
             "children": [{"name": "Close", "components": [
                 {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                  "anchoredPosition": [-20, -20], "sizeDelta": [120, 120]},
                 {"type": "Image"}, {"type": "Button"}]}]},
            {"name": "Coins",
             "components": [
                 {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                  "anchoredPosition": [20, -20], "sizeDelta": [300, 100]},
                 {"type": "OrientationLayout", "landscapeAnchorMin": [0.5, 1], "landscapeAnchorMax": [0.5, 1],
                  "landscapePivot": [0.5, 1], "landscapeAnchoredPosition": [0, -20]}]}
        ]
    }]
})";

class LayoutDriversContentTest : public UiTest {
protected:
    // The component types are registered and the file is written before the build needs them. The
    // raw pointer is taken before the roots are moved into the scene: moving a unique_ptr leaves
    // the object where it is, so the pointer stays valid.
    engine::SceneObject& LoadMenu() {
        engine::RegisterUiComponents(engine::ComponentRegistry::Global());
        std::filesystem::create_directories(content.Path() / "prefabs");
        std::ofstream(content.Path() / "prefabs/menu.json") << kMenu;
        engine::AssetStore store(content.Path());
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        engine::ContentErrors errors;
        EXPECT_TRUE(engine::BuildSceneFile("prefabs/menu.json", store, roots, errors));
        for (const auto& e : errors)
            ADD_FAILURE() << e.jsonPath << ": " << e.message;
        engine::SceneObject* menu = roots.empty() ? nullptr : roots[0].get();
        world.Scene().AttachRoots(std::move(roots));
        return *menu;
    }
    const engine::UiRect& RectOf(engine::SceneObject& menu, const char* path) {
        engine::SceneObject* object = menu.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->Get<engine::UiRect>();
    }

    sniper::testing::TempDir content;
};

TEST_F(LayoutDriversContentTest, SafeRootWithAShrinkingCardAndASidewaysCounterTurnsBackAndForth) {
    struct Case {
        const char* name;
        int width, height;
        engine::ScreenInsets insets;
        Rect safe, card, coins;  // pixels: one per canvas unit on these screens
    };
    const float f = 950.0f / 1180.0f;  // 1030 safe pixels of height less 2 x 40 for the card's 1180
    // The safe area is 2340 - 200 by 1080 - 50 pixels from (100, 50), so its centre is (1170,
    // 565). The card shrinks by f, about 0.805, to 740.7 by 950 round that centre, with its bottom
    // at 565 - 475 = 90. The coins are centred on 1170, their top 20 below 1080: x = 1170 - 150, y
    // = 1080 - 20 - 100.
    const Case sideways{"sideways with a notch",
                        2340,
                        1080,
                        {.left = 100, .right = 100, .bottom = 50},
                        {100, 50, 2140, 1030},
                        {1170 - 460 * f, 90, 920 * f, 950},
                        {1020, 960, 300, 100}};
    // The card with its margins needs 1000 by 1260 and the safe area has 1080 by 2190, so it keeps
    // its full size and is not enlarged. The coins hang from the top left: y = 2240 - 20 - 100 =
    // 2120.
    const Case upright{"upright with a notch",
                       1080,
                       2340,
                       {.top = 100, .bottom = 50},
                       {0, 50, 1080, 2190},
                       {80, 555, 920, 1180},
                       {20, 2120, 300, 100}};

    // The first layout happens sideways.
    SetScreen(sideways.width, sideways.height, sideways.insets);
    // Loaded when the screen is already sideways, so the driver has to keep the upright values
    // from the content before it puts the sideways ones in place.
    engine::SceneObject& menu = LoadMenu();
    int clicks = 0;
    menu.Find("Safe/Card/Close")->Get<engine::Button>()->onClick.Add(&clicks, [&clicks] { ++clicks; });

    // Both ways are visited twice, so a value lost or scaled again in a turn shows up the second
    // time.
    for (const Case* c : {&sideways, &upright, &sideways, &upright}) {
        SCOPED_TRACE(c->name);
        SetScreen(c->width, c->height, c->insets);
        ExpectRectNear(RectOf(menu, "Safe").ScreenRect(), c->safe, 1e-2f);
        ExpectRectNear(RectOf(menu, "Safe/Card").ScreenRect(), c->card, 1e-2f);
        ExpectRectNear(RectOf(menu, "Safe/Coins").ScreenRect(), c->coins, 1e-2f);
        const int before = clicks;
        // The button shrinks and moves with the card, so hit testing has to follow it in both
        // layouts, and one click has to count once.
        Click(*menu.Find("Safe/Card/Close"));
        EXPECT_EQ(clicks, before + 1);
    }
    const engine::UiRect& coins = RectOf(menu, "Safe/Coins");
    // The last turn ends upright, so the values from the content have to be back exactly, with no
    // drift from the sideways ones.
    EXPECT_EQ(coins.AnchoredPosition(), Vec2(20, -20));
    EXPECT_EQ(coins.SizeDelta(), Vec2(300, 100));
}

}  // namespace
}  // namespace ui_test
