// Values that content writes by name: layers through the installed layer lookup, colours.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/field_reader.h"
#include "engine/data/layer_names.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

// Checks how values written as text in content become layers and colours, and what is reported
// when they are refused. The layer tests write a template file, load it, then inspect both the
// resulting object and the fixture's error list; the colour test feeds parsed JSON straight to a
// field reader. The layer lookup is set through a free function and outlives a single load, so a
// test that needs names has to install it before loading.
class ContentNamesTest : public TemplateFileTest {
protected:
    // The installed lambda captures this fixture, so it must be gone before the fixture is;
    // clearing it also lets a later test start with no names.
    ~ContentNamesTest() override { engine::SetLayerNameLookup({}); }

    /// A lookup that knows two layers and remembers whether it was handed the reader's store.
    void InstallLookup() {
        engine::SetLayerNameLookup([this](engine::AssetStore* store, engine::ContentErrors&) {
            // Stays true once any call brought a store, however many calls follow.
            lookupHadStore = lookupHadStore || store != nullptr;
            return std::vector<engine::NamedLayer>{{0, "Default"}, {8, "Enemy"}};
        });
    }

    bool lookupHadStore = false;
};

TEST_F(ContentNamesTest, LayersAreReadByNumberOrByTheLookupsNames) {
    InstallLookup();
    struct Case {
        // Raw JSON pasted into the file, so a name carries its own quotes while a number has none.
        std::string value;
        std::optional<int> layer;  // nullopt: the value is refused with `message`
        std::string message;
    };
    const std::string known =
        R"(expected a layer number from 0 to 31 or a layer name ("Default", "Enemy"), got )";
    // 32 and -1 lie just outside the two ends of the range. 2.0 counts as a whole number, and
    // "enemy" is refused because names match by exact case.
    const Case cases[] = {
        {"8", 8, ""},
        {"31", 31, ""},
        {"2.0", 2, ""},
        {R"("Enemy")", 8, ""},
        {R"("Default")", 0, ""},
        {R"("enemy")", std::nullopt, known + R"("enemy")"},
        {R"("Bullet")", std::nullopt, known + R"("Bullet")"},
        {"32", std::nullopt, known + "32"},
        {"-1", std::nullopt, known + "-1"},
        {"[8]", std::nullopt, known + "[8]"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string file = "prefabs/layer_" + std::to_string(index++) + ".json";
        Write(file, R"({ "name": "Root", "children": [ { "name": "Child", "layer": )" + c.value + " } ] }");
        // Every load gets the same list, so a refusal left from the previous case would spoil the
        // count below.
        errors.clear();
        auto loaded = Load(file);
        ASSERT_TRUE(loaded);
        const engine::SceneObject& child = loaded->Root().Child(0);
        if (c.layer) {
            EXPECT_TRUE(errors.empty()) << Describe();
            EXPECT_EQ(child.Layer(), *c.layer);
        } else {
            ASSERT_EQ(errors.size(), 1u) << Describe();
            EXPECT_EQ(errors[0].file, file);
            EXPECT_EQ(errors[0].jsonPath, "/children/0/layer");
            EXPECT_EQ(errors[0].message, c.message);
            EXPECT_EQ(child.Layer(), 0) << "a refused layer leaves the object on the default one";
        }
    }
    EXPECT_TRUE(lookupHadStore) << "the lookup loads through the reader's store";
}

// The same name that is accepted with a lookup is refused here, and the message drops its part
// about names.
TEST_F(ContentNamesTest, WithoutALookupLayersAreNumbersOnly) {
    Write("prefabs/named.json", R"({ "name": "Named", "layer": "Enemy" })");
    auto loaded = Load("prefabs/named.json");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(errors.size(), 1u) << Describe();
    EXPECT_EQ(errors[0].jsonPath, "/layer");
    EXPECT_EQ(errors[0].message, R"(expected a layer number from 0 to 31, got "Enemy")");
}

TEST(ContentColorTest, ColoursByChannelsHexOrName) {
    struct Case {
        const char* json;
        std::optional<engine::Color> color;
    };
    // Three channels or six digits give alpha 1. Names match in any case but only as a whole, so
    // "clearer" fails although it starts with "clear".
    const Case cases[] = {
        {"[1, 0.5, 0]", engine::Color{1, 0.5f, 0, 1}},
        {"[1, 0.5, 0, 0.25]", engine::Color{1, 0.5f, 0, 0.25f}},
        {R"("#FF0000")", engine::Color{1, 0, 0, 1}},
        {R"("#ff000000")", engine::Color{1, 0, 0, 0}},
        {R"("white")", engine::Color{1, 1, 1, 1}},
        {R"("Black")", engine::Color{0, 0, 0, 1}},
        {R"("RED")", engine::Color{1, 0, 0, 1}},
        {R"("clear")", engine::Color{0, 0, 0, 0}},
        {R"("Clear")", engine::Color{0, 0, 0, 0}},
        {R"("#FF00")", std::nullopt},
        {R"("transparent")", std::nullopt},
        {R"("clearer")", std::nullopt},
        {"[1, 0]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::ContentErrors errors;
        engine::FieldReader reader("materials/tint.json", nullptr, errors);
        // Differs from every colour in the table, so a refused value that still wrote to the field
        // would show.
        const engine::Color before{0.1f, 0.2f, 0.3f, 0.4f};
        engine::Color color = before;
        const bool read =
            reader.ReadValue(engine::MakeFieldRef(color), "_tint", engine::Json::parse(c.json), "/_tint");
        EXPECT_EQ(read, c.color.has_value());
        EXPECT_EQ(color, c.color.value_or(before));
        if (!c.color) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].jsonPath, "/_tint");
            EXPECT_EQ(errors[0].message,
                      std::string(R"(expected [r, g, b], [r, g, b, a], "#RRGGBB", "#RRGGBBAA" or a colour )"
                                  "name, got ") +
                          engine::DescribeJson(engine::Json::parse(c.json)));
        }
    }
}

}  // namespace
}  // namespace sniper::testing
