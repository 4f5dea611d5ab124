// The names that content files write for enum values and layers, as the game registers them.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_list.h"
#include "engine/data/component_registry.h"
#include "engine/data/content_check.h"
#include "engine/data/field_reader.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "engine/physics/physics.h"
#include "game/setup/game_world.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

/// `value` at a dotted field path: "main.simulationSpace" is {"main": {"simulationSpace": value}},
/// "_actions.0._type" is {"_actions": [{"_type": value}]}.
engine::Json AtPath(std::string_view path, engine::Json value) {
    // Builds from the inside out: the last part of the path wraps the value, and the recursive
    // call wraps the result in the parts before it. "_actions.0._type" with "Look" becomes
    // {"_type": "Look"}, then a list holding that, then the object with "_actions".
    const size_t dot = path.rfind('.');
    // The first part of a path ends the recursion and is an object key, whatever its text.
    if (dot == std::string_view::npos) return engine::Json{{std::string(path), std::move(value)}};
    const std::string_view last = path.substr(dot + 1);
    // Only "0" makes a list, so a path can address just the first element; another number would
    // become an object key.
    engine::Json inner = last == "0" ? engine::Json::array({std::move(value)})
                                     : engine::Json{{std::string(last), std::move(value)}};
    return AtPath(path.substr(0, dot), std::move(inner));
}

/// The enum value at a dotted field path of a component.
int64_t EnumAt(engine::Component& component, std::string_view path) {
    // Walks the path from the front. `fields` holds the members in which the next part is looked
    // up, and `field` is the one reached last, empty until the first part is found.
    std::vector<engine::NamedField> fields = engine::ListFields(component);
    std::optional<engine::FieldRef> field;
    while (true) {
        const size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        // After a list the current part is an index. Its text is not read: element 0 is taken,
        // matching the one-element lists that AtPath writes, so the reader has to fill the list
        // before this runs.
        if (field && field->kind == engine::FieldKind::List) {
            field = field->info->listElement(field->ptr, 0);
            fields = engine::ListFields(*field);
        } else {
            const engine::NamedField* found = engine::FindField(fields, part);
            EXPECT_TRUE(found) << part;
            // EXPECT_TRUE records the failure but does not return, so the null pointer is handled
            // here. No row of the table expects -1, so the caller's comparison fails as well.
            if (!found) return -1;
            field = found->field;
            // Only a record opens a new set of members here. A list is opened on the next turn, by
            // the branch above.
            if (field->kind == engine::FieldKind::Record) fields = engine::ListFields(*field);
        }
        // Without another dot, `part` was the whole remaining path and `field` is the final one.
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    EXPECT_EQ(field->kind, engine::FieldKind::Enum);
    return field->EnumValue();
}

TEST(EnumNamesTest, EveryEnumADesignerWritesReadsByNameAndByNumber) {
    // The registry must know the component types before Create is asked for one. The tests here do
    // this themselves, so none depends on another having run first.
    RegisterEverything();
    // One row holds a registered component, the dotted path used both to write and to read the
    // field, the name written in content and the number it must become.
    struct Case {
        const char* component;
        const char* field;
        const char* name;
        int64_t value;
    };
    // The axis rows combine like bits: None is 0, XZ is 5 and XYZ is 7, which leaves 2 for Y. The
    // other rows pin the numbers that content may hold in place of a name, so renumbering an enum
    // fails here.
    const Case cases[] = {
        {"Actor.WayPoint", "_actions.0._type", "Look", 0},
        {"Actor.WayPoint", "_actions.0._type", "Aim", 1},
        {"Actor.WayPoint", "_actions.0._type", "Shoot", 2},
        {"BaseCamera", "followAxesPosition", "XZ", 5},
        {"BaseFollower", "followAxesRotation", "None", 0},
        {"BaseFollower", "followAxesRotation", "XYZ", 7},
        {"BaseFollower", "calculationModePosition", "MoveTowards", 2},
        {"BaseFollower", "followMode", "RotateAround", 2},
        {"BaseFollower", "updateType", "PhysicsStep", 2},
        {"Text", "alignment", "MiddleCenter", 4},
        {"Text", "alignment", "LowerRight", 8},
        {"Text", "fontStyle", "Bold", 1},
        {"Canvas", "renderMode", "ScreenCamera", 1},
        {"Canvas", "scaleMode", "ScaleWithScreenSize", 1},
        {"Image", "imageType", "Filled", 2},
        {"Image", "fillMethod", "Radial180", 3},
        {"CutoutMaskUI", "fillMethod", "Horizontal", 0},
        {"Camera", "clearFlags", "DepthOnly", 1},
        {"Animator", "updateMode", "RealTime", 1},
        {"ClipPlayer", "wrapMode", "PingPong", 3},
        {"ParticleSystem", "main.simulationSpace", "World", 1},
        {"ParticleSystem", "main.scalingMode", "Shape", 2},
        {"ParticleSystem", "main.stopAction", "Destroy", 2},
        {"ParticleSystem", "shape.shapeType", "Circle", 4},
        {"ParticleSystem", "velocityOverLifetime.space", "World", 1},
        {"ParticleSystemRenderer", "renderMode", "StretchedBillboard", 1},
        {"ParticleSystemRenderer", "sortMode", "YoungestInFront", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.name);
        // A row runs once with the name and once with the number, and both must give the same
        // value: "Aim" and 1 both end as 1.
        for (const engine::Json& written : {engine::Json(c.name), engine::Json(c.value)}) {
            // A new component for each form, so that a value read from the name cannot make the
            // number pass.
            std::unique_ptr<engine::Component> component =
                engine::ComponentRegistry::Global().Create(c.component);
            ASSERT_TRUE(component);
            engine::ContentErrors errors;
            engine::FieldReader reader("prefabs/names.json", nullptr, errors);
            reader.ReadFields(engine::ListFields(*component), c.component, AtPath(c.field, written), "");
            // The message looks at `errors[0]` only when there is one.
            EXPECT_TRUE(errors.empty()) << written << ": " << (errors.empty() ? "" : errors[0].message);
            EXPECT_EQ(EnumAt(*component, c.field), c.value) << written;
        }
    }
}

TEST(EnumNamesTest, AnUnknownEnumNameIsReportedWithTheNamesItCouldHaveBeen) {
    RegisterEverything();
    std::unique_ptr<engine::Component> text = engine::ComponentRegistry::Global().Create("Text");
    engine::ContentErrors errors;
    engine::FieldReader reader("prefabs/names.json", nullptr, errors);
    // The last argument is where the component sits in its file. The reader appends the field name
    // to it, which gives the "/components/1/alignment" expected below.
    reader.ReadFields(engine::ListFields(*text), "Text", engine::Json::parse(R"({"alignment": "Centre"})"),
                      "/components/1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].jsonPath, "/components/1/alignment");
    // The names are listed in the order of their values, from "UpperLeft" to "LowerRight" at 8, so
    // adding or reordering an alignment changes this text.
    EXPECT_EQ(errors[0].message,
              R"(expected "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", )"
              R"("MiddleRight", "LowerLeft", "LowerCenter" or "LowerRight", got "Centre")");
}

// Gives each test its own temporary content directory with a settings file that names two layers.
// Layer 8 gets a new name, while layer 4 has a built-in one that "Glass" must replace.
class LayerNamesTest : public ::testing::Test {
protected:
    LayerNamesTest() {
        RegisterEverything();
        Write("prefabs/physics_settings.json", R"({"name": "PhysicsSettings", "components": [
          {"type": "PhysicsSettings", "layers": [{"layer": 8, "name": "Enemy"}, {"layer": 4, "name": "Glass"}]}]})");
    }

    void Write(const std::string& path, std::string_view text) {
        std::filesystem::path file = content_.Path() / path;
        // An output stream does not create missing directories. The temporary stream closes at the
        // end of its statement, so the file is complete before anything reads it.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    TempDir content_;
};

TEST_F(LayerNamesTest, ContentNamesTheProjectsLayersBeforeAnySceneAppliesThem) {
    // Covers a name from the settings file, a replaced built-in name, an untouched built-in name
    // and a plain number in one tree.
    Write("prefabs/enemy.json", R"({"name": "Enemy", "layer": "Enemy", "children": [
          {"name": "Window", "layer": "Glass"}, {"name": "Label", "layer": "UI"}, {"name": "Shell", "layer": 9}]})");
    engine::WorldOptions options;
    options.contentDir = content_.Path();
    engine::World world(options);
    // This name is in no settings file and reaches the engine only through the call, so a lookup
    // has to consider the running world as well as the project's file.
    engine::Physics::SetLayerName(12, "Smoke");
    Write("prefabs/smoke.json", R"({"name": "Smoke", "layer": "Smoke"})");

    engine::ContentErrors errors;
    auto enemy = engine::LoadTemplateFile("prefabs/enemy.json", errors);
    auto smoke = engine::LoadTemplateFile("prefabs/smoke.json", errors);
    ASSERT_TRUE(enemy && smoke);
    // Streaming `errors[0]` is fine because gtest evaluates the message only on failure, when the
    // list has an entry.
    EXPECT_TRUE(errors.empty()) << errors[0].file << ": " << errors[0].jsonPath << ": " << errors[0].message;
    EXPECT_EQ(enemy->Root().Layer(), 8);
    EXPECT_EQ(enemy->Root().Find("Window")->Layer(), 4) << "the project's name replaces the built-in one";
    EXPECT_EQ(enemy->Root().Find("Label")->Layer(), 5) << "built-in names stay";
    EXPECT_EQ(enemy->Root().Find("Shell")->Layer(), 9);
    EXPECT_EQ(smoke->Root().Layer(), 12) << "a name the running world was given";
    // Loading resolved "Enemy" to 8 without registering it, so Physics still answers -1, its
    // result for a name it does not know.
    EXPECT_EQ(engine::Physics::LayerFromName("Enemy"), -1) << "reading names applies nothing";
}

TEST_F(LayerNamesTest, TheCheckerKnowsTheNamesWhicheverFileComesFirst) {
    // Both sort before the settings file, so they are checked before it is.
    Write("prefabs/a_enemy.json", R"({"name": "Enemy", "layer": "Enemy"})");
    Write("prefabs/b_typo.json", R"({"name": "Typo", "children": [{"name": "Body", "layer": "Enemey"}]})");
    engine::ContentErrors errors;
    // The count of 3 includes the settings file written by the fixture.
    EXPECT_EQ(engine::CheckContent(content_.Path(), errors), 3);
    // A single error means that "Enemy" in the first file was accepted although the file defining
    // it comes later.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "prefabs/b_typo.json");
    EXPECT_EQ(errors[0].jsonPath, "/children/0/layer");
    // The names follow the layer numbers: "Glass" stands at 4 in place of the built-in name, and
    // "Enemy" at 8 comes last.
    EXPECT_EQ(errors[0].message,
              R"(expected a layer number from 0 to 31 or a layer name ("Default", "TransparentFX", )"
              R"("Ignore Raycast", "Glass", "UI", "Enemy"), got "Enemey")");
}

}  // namespace
}  // namespace sniper::testing
