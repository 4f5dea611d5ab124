/*
 * Checks how the UI components meet the data side of the engine: the registry that creates them by
 * type name, the field names they report, fonts loaded from JSON files, and copies of scene
 * objects. The registry test needs no world and uses a registry of its own. The other two register
 * the components in the global registry first, so either can run alone, and the copy test also
 * needs the canvas and screen of UiTest.
 */
#include "engine/ui/ui_components.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/fields.h"
#include "engine/data/asset_store.h"
#include "engine/data/component_registry.h"
#include "engine/data/copy.h"
#include "engine/ui/font.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Passed to Reflect, which calls Field for the fields of a component. The names are copied into
// strings because a string_view doesn't own its text, and the field references are ignored.
class NameCollector : public engine::Fields {
public:
    std::set<std::string> names;
    void Field(std::string_view name, engine::FieldRef) override { names.emplace(name); }
};

// The lists are minimums: a listed name that is absent fails, while an extra field passes. The
// empty list of SafeArea therefore checks just that the type can be created.
TEST(UiComponentsTest, RegisteredWithTheFieldNamesDesignersUse) {
    engine::ComponentRegistry registry;
    engine::RegisterUiComponents(registry);
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Canvas",
         {"renderMode", "worldCamera", "planeDistance", "sortingOrder", "referenceResolution",
          "matchWidthOrHeight"}},
        {"UiRect", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Image",
         {"color", "raycastTarget", "material", "sprite", "imageType", "fillMethod", "fillOrigin",
          "fillAmount", "preserveAspect"}},
        {"RawImage", {"color", "texture", "uvRect"}},
        {"Text", {"text", "font", "fontSize", "alignment", "bestFit", "color"}},
        {"Button", {"interactable", "targetGraphic", "normalColor", "pressedColor", "disabledColor"}},
        {"Toggle", {"isOn", "graphic", "group", "interactable"}},
        {"ToggleGroup", {"allowSwitchOff"}},
        {"Mask", {"showMaskGraphic"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts"}},
        {"SafeArea", {}},
        {"ShrinkToFit", {"margin", "minScale"}},
        {"OrientationLayout",
         {"landscapeAnchorMin", "landscapeAnchorMax", "landscapePivot", "landscapeAnchoredPosition",
          "landscapeSizeDelta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<engine::Component> component = registry.Create(c.type);
        // Stops the test here, since the next step uses the pointer.
        ASSERT_TRUE(component);
        NameCollector collector;
        component->Reflect(collector);
        for (const std::string& field : c.fields)
            EXPECT_TRUE(collector.names.count(field)) << field;
    }
}

// Needs the DejaVu fonts installed at the paths written below.
TEST(UiComponentsTest, FontsLoadFromContentFiles) {
    engine::RegisterUiComponents(engine::ComponentRegistry::Global());
    sniper::testing::TempDir content;
    std::filesystem::create_directories(content.Path() / "fonts");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the store reads it.
    std::ofstream(content.Path() / "fonts/sans.json")
        << R"({"regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
               "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})";
    std::ofstream(content.Path() / "fonts/missing.json") << R"({"regular": "nowhere.ttf"})";
    engine::AssetStore store(content.Path());

    engine::AssetRef<engine::Font> font = store.Load<engine::Font>("fonts/sans.json");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->boldFile, engine::Font::Default()->boldFile);

    engine::ContentErrors errors;
    // The font file named here doesn't exist, so the load gives an empty reference and the error
    // points at the JSON field that named it.
    EXPECT_FALSE(store.Load<engine::Font>("fonts/missing.json", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().jsonPath, "/regular");
}

class UiCopyTest : public UiTest {};

// A copy made from an inactive template can be positioned and turned before it is activated, and
// must then appear at that place.
TEST_F(UiCopyTest, CopiedArrowsArePlacedOnTheScreen) {
    engine::RegisterUiComponents(engine::ComponentRegistry::Global());
    engine::Canvas& canvas = MakeCanvas();
    engine::UiRect& container =
        MakeElement(canvas.Owner(), "Container", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    engine::UiRect& arrow = MakeElement(canvas.Owner(), "Arrow", {.sizeDelta = {80, 40}});
    arrow.Owner().Add<engine::Image>();
    arrow.Owner().SetActive(false);

    engine::SceneObject& copy = engine::CreateCopy(arrow.Owner(), &container.Owner());
    auto* rect = copy.Get<engine::UiRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->SizeDelta(), Vec2(80, 40));
    // The copy is placed by its pivot, which is also its centre. Turning it afterwards therefore
    // leaves the centre on this pixel.
    ASSERT_TRUE(rect->SetScreenPosition({500, 900}));
    copy.GetTransform().SetLocalEulerAngles({0, 0, 90});
    copy.SetActive(true);
    std::optional<Vec2> centre = engine::ScreenCenterOf(copy);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 500, 1e-3f);
    EXPECT_NEAR(centre->y, 900, 1e-3f);
    EXPECT_NEAR(rect->ScreenRect().height, 40, 1e-3f);  // 80 units turned upright, half a pixel each
}

}  // namespace
}  // namespace ui_test
