/*
 * Writes JSON files into a temporary content folder, loads them, and checks the objects, field
 * values, references and reported errors that come out. Templates go through the fixture's Load,
 * which fills its shared `errors` list, while whole scenes go through LoadSceneFile into the
 * world's scene. Files have to be written before the load that reads them, nested templates and
 * assets included. Loads add to the same error list, so a test that compares errors across several
 * loads clears it in between. The first three tests cover content that loads cleanly; the last two
 * pin the exact wording, order and location of errors and what survives a fault.
 */
#include "engine/data/scene_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

using engine::ContentError;
using engine::ContentErrors;
using engine::SceneObject;

class SceneFileTest : public TemplateFileTest {};

// The waypoint count and the values here are relied on elsewhere: the override tests expect _maxHP
// 5 where nothing is overridden, waits of 1 and 2, and an error text that says "2 elements". The
// "Core" references carry no "Robot/" prefix because paths start below the template's own root.
constexpr std::string_view kRobot = R"({
  "name": "Robot",
  "components": [ { "type": "Test.Pointer", "_object": { "ref": "Core" }, "_health": { "ref": "Core" },
                    "_waypoints": [ { "wait": 1 }, { "wait": 2 } ] } ],
  "children": [ { "name": "Core", "components": [ { "type": "Test.Health", "_maxHP": 5 } ] } ]
})";

// Two copies of one template sit under a level so that leaks between copies show up. A key in
// "set" reads as object path, colon, component type, dot, field path. An empty object path means
// the root of the nested copy, and a number in the field path is a list index:
// ":Test.Pointer._waypoints.1.wait" is the wait of the second waypoint on Robot A itself.
TEST_F(SceneFileTest, NestedTemplatesOverridesAndReferencesByPath) {
    Write("prefabs/robot.json", kRobot);
    Write("levels/level.json", R"({
      "name": "Level",
      "components": [ {
        "type": "Test.Pointer",
        "_object": { "ref": "Robot A/Core" },
        "_transform": { "ref": "." },
        "_health": { "ref": "Robot B/Core", "type": "Test.Health" },
        "_any": { "ref": "Robot A", "type": "Test.Pointer" },
        "_list": [ { "ref": "Robot A" }, null, { "ref": "Robot B/Extra" } ],
        "_waypoint": { "position": [1, 2, 3], "marker": { "ref": "Robot B" } }
      } ],
      "children": [
        { "template": "prefabs/robot.json", "name": "Robot A",
          "transform": { "position": [12, 0, 40] },
          "set": { "Core:Test.Health._maxHP": 3,
                   ":Test.Pointer._waypoints.1.wait": 7.5,
                   ":Test.Pointer._waypoints.0.marker": { "ref": "Robot B" } } },
        { "template": "prefabs/robot.json", "name": "Robot B", "active": false,
          "children": [ { "name": "Extra" } ] }
      ]
    })");

    auto level = Load("levels/level.json");
    ASSERT_TRUE(level);
    EXPECT_TRUE(errors.empty()) << Describe();
    SceneObject& root = level->Root();
    SceneObject* robotA = root.Find("Robot A");
    SceneObject* robotB = root.Find("Robot B");
    // Both pointers are dereferenced below, so the test has to stop here if either lookup fails.
    ASSERT_TRUE(robotA && robotB);
    EXPECT_EQ(robotA->GetTransform().LocalPosition(), engine::Vec3(12, 0, 40));
    EXPECT_FALSE(robotB->ActiveSelf());
    // Children listed beside "template" are added after the template's own, so Core stays child 0
    // and Extra becomes child 1.
    ASSERT_EQ(robotB->ChildCount(), 2);
    EXPECT_EQ(robotB->Child(1).Name(), "Extra");

    // Overrides touch only their own copy.
    EXPECT_EQ(root.Find("Robot A/Core")->Get<Health>()->_maxHP, 3);
    EXPECT_EQ(root.Find("Robot B/Core")->Get<Health>()->_maxHP, 5);
    auto* pointerA = robotA->Get<Pointer>();
    EXPECT_EQ(pointerA->_waypoints[1].wait, 7.5f);
    // The override of element 0 set only its marker, so the wait of 1 from the template must still
    // be there. Overriding one member does not reset the rest of the element.
    EXPECT_EQ(pointerA->_waypoints[0].wait, 1.0f);
    // A reference given in "set" is resolved from the level's root, not from the copy being
    // overridden; Robot A has no child called "Robot B".
    EXPECT_EQ(pointerA->_waypoints[0].marker, robotB);
    // The nested copy's own references point into that copy, not into the template.
    EXPECT_EQ(pointerA->_object, root.Find("Robot A/Core"));
    // The JSON names only the object "Core". The field is a reference to Health, and that class
    // selects the component on the object.
    EXPECT_EQ(pointerA->_health.Get(), root.Find("Robot A/Core")->Get<Health>());

    auto* pointer = root.Get<Pointer>();
    EXPECT_EQ(pointer->_object, root.Find("Robot A/Core"));  // forward reference
    EXPECT_EQ(pointer->_transform, &root.GetTransform());
    EXPECT_EQ(pointer->_health.Get(), root.Find("Robot B/Core")->Get<Health>());
    // This field can hold a reference to any Component, so its class alone cannot pick one; the
    // "type" in the JSON selects the Pointer on Robot A.
    EXPECT_EQ(pointer->_any.Get(), pointerA);
    // The null entry keeps its slot: three JSON entries give three elements with an empty one in
    // the middle, so later indexes do not shift.
    ASSERT_EQ(pointer->_list.size(), 3u);
    EXPECT_EQ(pointer->_list[0], robotA);
    EXPECT_FALSE(pointer->_list[1]);
    EXPECT_EQ(pointer->_list[2], root.Find("Robot B/Extra"));
    EXPECT_EQ(pointer->_waypoint.position, engine::Vec3(1, 2, 3));
    EXPECT_EQ(pointer->_waypoint.marker, robotB);
}

// Uses alternative spellings of the same kind on purpose: 4.0 for an integer, 1 for a float, an
// enum by number and by name, a colour as hex text and as an array, and curve keys as pairs and as
// objects.
TEST_F(SceneFileTest, ReadsEveryValueKind) {
    Write("notes/hello.json", R"({ "text": "hello" })");
    Write("prefabs/robot.json", kRobot);
    Write("prefabs/all.json", R"({
      "name": "All", "active": false, "layer": 8, "tag": "Enemy",
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [
        { "type": "Test.Health", "enabled": false, "_maxHP": 4.0, "_regen": 1, "_label": "core", "_mood": 3,
          "_tint": "#FF000080", "_falloff": [ [0, 1], { "time": 1, "value": 0, "inTangent": -1 } ],
          "_steps": [1, 2, 3] },
        { "type": "Test.Health", "_tint": [0.5, 0.25, 1], "_mood": "Angry" },
        { "type": "Test.Plain", "_big": 9007199254740993, "_precise": 0.1, "_size": [1, 2],
          "_bounds": [1, 2, 3, 4], "_turn": [90, 0, 0], "_note": "notes/hello.json",
          "_spawn": "prefabs/robot.json" }
      ]
    })");
    auto all = Load("prefabs/all.json");
    ASSERT_TRUE(all);
    EXPECT_TRUE(errors.empty()) << Describe();
    SceneObject& root = all->Root();
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_EQ(root.Tag(), "Enemy");
    EXPECT_EQ(root.GetTransform().LocalScale(), engine::Vec3(2, 2, 2));
    // Compares by angle with a tolerance, because turning Euler angles into a quaternion involves
    // rounding and exact equality would be brittle.
    EXPECT_LT(engine::Angle(root.GetTransform().LocalRotation(), engine::Euler(0, 90, 0)), 0.01f);

    auto healths = root.GetAll<Health>();
    ASSERT_EQ(healths.size(), 2u);
    const Health& h = *healths[0];
    EXPECT_FALSE(h.Enabled());
    EXPECT_EQ(h._maxHP, 4);
    EXPECT_EQ(h._regen, 1.0f);
    EXPECT_EQ(h._label, "core");
    EXPECT_EQ(h._mood, Mood::Angry);
    // The last two hex digits are alpha: 80 hex is 128, and 128 / 255 is about 0.502. Red is FF,
    // or 255 / 255, which is exactly 1 and can be compared without a tolerance.
    EXPECT_NEAR(h._tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(h._tint.r, 1.0f);
    ASSERT_EQ(h._falloff.KeyCount(), 2);
    // The second key is written as an object with time 1, value 0 and inTangent -1. The last
    // member is not given in the JSON and is expected to be 0.
    EXPECT_EQ(h._falloff.Keys()[1], (engine::Keyframe{1, 0, -1, 0}));
    EXPECT_EQ(h._steps, (std::vector<int32_t>{1, 2, 3}));
    // An array of three numbers leaves alpha at 1.
    EXPECT_EQ(healths[1]->_tint, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(healths[1]->_mood, Mood::Angry);

    const Plain& p = *root.Get<Plain>();
    // This is 2^53 + 1, which a double cannot hold; going through one would round it to
    // 9007199254740992. The check therefore proves that integers are read without a detour through
    // floating point.
    EXPECT_EQ(p._big, 9007199254740993);
    EXPECT_EQ(p._precise, 0.1);
    EXPECT_EQ(p._size, engine::Vec2(1, 2));
    EXPECT_EQ(p._bounds, engine::Vec4(1, 2, 3, 4));
    EXPECT_LT(engine::Angle(p._turn, engine::Euler(90, 0, 0)), 0.01f);
    ASSERT_TRUE(p._note);
    EXPECT_EQ(p._note->text, "hello");
    ASSERT_TRUE(p._spawn);
    EXPECT_EQ(p._spawn->Name(), "Robot");
    // Asset fields share the store's cached asset.
    EXPECT_EQ(p._spawn.Get(), Load("prefabs/robot.json").get());
}

// Manager sits in the first root but looks for things in the second. Its OnCreate records what it
// could see at that moment, so the test fails if creation runs while the scene is only partly
// built or references are still unset.
TEST_F(SceneFileTest, SceneFileIsBuiltWholeBeforeCreationRuns) {
    // A scene file has several roots, so its reference paths begin with a root's name, as in
    // "Player/Rifle". The only Health is on Rifle, which means that Manager can find one only if
    // the later root is already in the scene.
    Write("scenes/test.json", R"({ "objects": [
      { "name": "Managers", "components": [ { "type": "Test.Recorder", "_label": "M" },
                                            { "type": "Test.Manager", "_target": { "ref": "Player/Rifle" } } ] },
      { "name": "Player", "children": [
          { "name": "Rifle", "components": [ { "type": "Test.Health" }, { "type": "Test.Recorder", "_label": "R" } ] },
          { "name": "Off", "active": false, "components": [ { "type": "Test.Recorder", "_label": "Off" } ] } ] }
    ] })");
    ASSERT_TRUE(engine::LoadSceneFile("scenes/test.json", Scene(), errors));
    EXPECT_TRUE(errors.empty()) << Describe();
    ASSERT_EQ(Scene().Roots().size(), 2u);
    auto* manager = Scene().Find("Managers")->Get<Manager>();
    EXPECT_TRUE(manager->foundAtCreate) << "a later root was not in the scene at creation";
    EXPECT_TRUE(manager->targetSetAtCreate);
    EXPECT_EQ(manager->_target.Get(), Scene().Find("Player/Rifle")->Get<Health>());
    // Create and Activate run back to back for M before R gets either, following file order. The
    // recorder on the inactive object "Off" adds no line at all.
    EXPECT_EQ(DataJournal(), (std::vector<std::string>{"M.Create", "M.Activate", "R.Create", "R.Activate"}));

    // A load that fails returns false and must leave the scene as it was, with the two roots from
    // the first file.
    EXPECT_FALSE(engine::LoadSceneFile("scenes/missing.json", Scene(), errors));
    EXPECT_EQ(Scene().Roots().size(), 2u);
}

// One faulty file, the errors it must produce, and an optional check on what loaded in spite of
// them.
struct BadCase {
    const char* name;
    const char* file;  // prefabs/bad.json unless it is itself the problem
    // Listed in the order in which the loader reports them, since the loop compares entry by
    // entry. A nested file's own error comes before the error at the place that uses it.
    std::vector<ContentError> expected;
    // Null when the case has nothing further to check.
    std::function<void(const engine::Template*)> stillLoaded;
};

// Faults inside a file are reported without giving up on the file: every case must still yield a
// template. Paths in the expected errors lead to the offending value, with list positions counted
// from 0, so "/components/1/_mood" is in the second component.
TEST_F(SceneFileTest, BadContentIsReportedWithFileJsonPathAndExpectation) {
    const std::string bad = "prefabs/bad.json";
    // Gets the Health on the template's root. In the first case the misspelt component before it
    // is dropped, so the valid one is still found.
    auto hp = [](const engine::Template* t) { return t->Root().Get<Health>(); };
    const BadCase cases[] = {
        {"unknown component type",
         R"({ "components": [ { "type": "Test.Helth" }, { "type": "Test.Health", "_maxHP": 4 } ] })",
         {{bad, "/components/0/type", R"(unknown component type "Test.Helth")"}},
         [&](const engine::Template* t) { EXPECT_EQ(hp(t)->_maxHP, 4); }},
        {"unknown field",
         R"({ "components": [ { "type": "Test.Health", "_maxHPP": 4, "_regen": 2 } ] })",
         {{bad, "/components/0/_maxHPP", R"(unknown field "_maxHPP" of Test.Health)"}},
         [&](const engine::Template* t) { EXPECT_EQ(hp(t)->_regen, 2.0f); }},
        {"wrong value type",
         R"({ "components": [ { "type": "Test.Health", "_maxHP": "abc", "_regen": "abc", "_label": "kept" } ] })",
         {{bad, "/components/0/_maxHP", R"(expected an integer, got "abc")"},
          {bad, "/components/0/_regen", R"(expected a number, got "abc")"}},
         [&](const engine::Template* t) {
             // A rejected value leaves the field at its class default, here 1, and reading carries
             // on with the fields after it.
             EXPECT_EQ(hp(t)->_maxHP, 1);
             EXPECT_EQ(hp(t)->_label, "kept");
         }},
        {"enum by a name or number it does not have",
         R"({ "components": [ { "type": "Test.Health", "_mood": "Cross" }, { "type": "Test.Health", "_mood": 2 } ] })",
         {{bad, "/components/0/_mood", R"(expected "Calm" or "Angry", got "Cross")"},
          {bad, "/components/1/_mood", R"(expected "Calm" or "Angry", got 2)"}},
         nullptr},
        {"integer out of range and wrong vector size",
         R"({ "transform": { "position": [1, 2], "scale": [3, 3, 3] },
              "components": [ { "type": "Test.Health", "_maxHP": 3000000000 } ] })",
         {{bad, "/transform/position", "expected an array of 3 numbers, got [1,2]"},
          {bad, "/components/0/_maxHP",
           "expected an integer from -2147483648 to 2147483647, got 3000000000"}},
         [&](const engine::Template* t) {
             // The bad position does not stop the scale in the same transform from being applied.
             EXPECT_EQ(t->Root().GetTransform().LocalScale(), engine::Vec3(3, 3, 3));
         }},
        {"dangling reference",
         R"({ "components": [ { "type": "Test.Pointer", "_object": { "ref": "Player/Rifel" },
                                "_health": { "ref": "Player/Rifle", "type": "Test.Health" },
                                "_any": { "ref": "Player", "type": "Test.Nope" },
                                "_transform": { "ref": "Player/Rifle" } } ],
              "children": [ { "name": "Player", "children": [ { "name": "Rifle" } ] } ] })",
         {{bad, "/components/0/_object", R"(no object at path "Player/Rifel")"},
          {bad, "/components/0/_health", R"(object "Player/Rifle" has no component Test.Health)"},
          {bad, "/components/0/_any", R"(unknown component type "Test.Nope")"}},
         [&](const engine::Template* t) {
             auto* p = t->Root().Get<Pointer>();
             // The reference that could not be resolved stays empty, while a valid one in the same
             // component is still set.
             EXPECT_FALSE(p->_object);
             EXPECT_EQ(p->_transform, &t->Root().Find("Player/Rifle")->GetTransform());
         }},
        {"untyped reference names the field's class",
         R"({ "components": [ { "type": "Test.Pointer", "_health": { "ref": "" } } ] })",
         {{bad, "/components/0/_health", R"(object "" has no component Test.Health)"}},
         nullptr},
        {"missing asset file",
         R"({ "components": [ { "type": "Test.Plain", "_note": "notes/missing.json", "_big": 7 } ] })",
         {{"notes/missing.json", "", "file not found"},
          {bad, "/components/0/_note", R"(cannot load "notes/missing.json")"}},
         [](const engine::Template* t) { EXPECT_EQ(t->Root().Get<Plain>()->_big, 7); }},
        {"asset path outside the content folder",
         R"({ "components": [ { "type": "Test.Plain", "_note": "../outside.json" } ] })",
         {{"../outside.json", "", "not a path inside the content folder"},
          {bad, "/components/0/_note", R"(cannot load "../outside.json")"}},
         nullptr},
        {"missing nested template",
         R"({ "children": [ { "template": "prefabs/nope.json" }, { "template": "prefabs/nope.json" },
                            { "name": "Kept" } ] })",
         {{"prefabs/nope.json", "", "file not found"},
          {bad, "/children/0/template", R"(cannot load template "prefabs/nope.json")"},
          {bad, "/children/1/template", R"(cannot load template "prefabs/nope.json")"}},
         [](const engine::Template* t) {
             // Both nodes with the missing template are left out, so Kept, third in the JSON,
             // becomes child 0. The missing file is reported once, but each node that uses it gets
             // its own error.
             ASSERT_EQ(t->Root().ChildCount(), 1);
             EXPECT_EQ(t->Root().Child(0).Name(), "Kept");
         }},
        {"malformed nested template",
         R"({ "children": [ { "template": "prefabs/broken.json" }, { "name": "Kept" } ] })",
         {{"prefabs/broken.json", "",
           "malformed JSON: parse error at line 1, column 15: syntax error while "
           "parsing object key - unexpected end of input; expected string literal"},
          {bad, "/children/0/template", R"(cannot load template "prefabs/broken.json")"}},
         [](const engine::Template* t) { EXPECT_EQ(t->Root().ChildCount(), 1); }},
        {"template that includes itself",
         R"({ "children": [ { "template": "prefabs/bad.json" }, { "name": "Kept" } ] })",
         {{bad, "", "the file refers to itself (directly or through other files)"},
          {bad, "/children/0/template", R"(cannot load template "prefabs/bad.json")"}},
         [](const engine::Template* t) { EXPECT_EQ(t->Root().ChildCount(), 1); }},
        {"bad overrides",
         R"({ "children": [ { "template": "prefabs/robot.json",
              "set": { "Nope:Test.Health._maxHP": 1, "Core:Test.Pointer._object": null,
                       ":Test.Pointer._waypoints.5.wait": 1, "Core:Test.Health._maxHP": 9,
                       "Core:Test.Health": 1, "Core:Test.Health._nope": 1 } } ] })",
         {{bad, "/children/0/set/Nope:Test.Health._maxHP", R"(no object at path "Nope")"},
          {bad, "/children/0/set/Core:Test.Pointer._object",
           R"(object "Core" has no component Test.Pointer)"},
          {bad, "/children/0/set/:Test.Pointer._waypoints.5.wait",
           "index 5 is outside list _waypoints (2 elements)"},
          {bad, "/children/0/set/Core:Test.Health",
           R"(expected a known component type and a field in "Test.Health")"},
          {bad, "/children/0/set/Core:Test.Health._nope", R"(unknown field "_nope" of Test.Health)"}},
         [](const engine::Template* t) {
             // One good override sits among five bad ones and must still be applied. The nested
             // node gives no "name", so it keeps the template's name and is found as "Robot".
             EXPECT_EQ(t->Root().Find("Robot/Core")->Get<Health>()->_maxHP, 9);
         }},
        {"misspelt node key and non-behaviour enabled flag",
         R"({ "childen": [], "components": [ { "type": "Test.Plain", "enabled": false, "_big": 2 } ] })",
         {{bad, "/childen", R"(unknown key "childen")"},
          {bad, "/components/0/enabled", "Test.Plain has no enabled flag"}},
         [](const engine::Template* t) { EXPECT_EQ(t->Root().Get<Plain>()->_big, 2); }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the path prefabs/bad.json and loaded files are cached, so a new world
        // is needed or a case would get its predecessor's template. Resetting first destroys the
        // old world before the new one is built; plain assignment would have both alive for a
        // moment.
        world_.reset();
        engine::WorldOptions options;
        options.contentDir = Content();
        world_ = std::make_unique<engine::World>(options);
        errors.clear();
        // Without this, the log check below could be satisfied by a line left from an earlier
        // case.
        Log().Clear();
        Write("prefabs/robot.json", kRobot);
        // The text stops after 14 characters, which is why the expected parse error names column
        // 15.
        Write("prefabs/broken.json", R"({ "name": "X",)");
        Write(bad, c.file);
        auto loaded = Load(bad);
        ASSERT_TRUE(loaded);
        // The counts must match before the loop indexes both lists. A failed ASSERT leaves the
        // whole test, so the remaining cases do not run.
        ASSERT_EQ(errors.size(), c.expected.size()) << Describe();
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].file, c.expected[i].file);
            EXPECT_EQ(errors[i].jsonPath, c.expected[i].jsonPath);
            EXPECT_EQ(errors[i].message, c.expected[i].message);
            // Each error must also reach the log, as "file: path: message". With an empty JSON
            // path the two separators meet, as in "prefabs/nope.json: : file not found".
            EXPECT_TRUE(Log().Contains(errors[i].file + ": " + errors[i].jsonPath + ": " + errors[i].message,
                                       engine::LogLevel::Error));
        }
        if (c.stillLoaded) c.stillLoaded(loaded.get());
    }
}

// Here the file as a whole is unusable, so Load returns null, unlike the faults inside a file
// tested above.
TEST_F(SceneFileTest, UnreadableFilesGiveNoTemplateAndFailuresAreCached) {
    // Five characters and then the end of the text, hence column 6 in the expected message.
    Write("prefabs/broken.json", "[1, 2");
    Write("prefabs/scene.json", R"({ "objects": [] })");
    Write("prefabs/list.json", "[1, 2]");
    const std::pair<const char*, const char*> cases[] = {
        {"prefabs/missing.json", "file not found"},
        {"prefabs/broken.json",
         "malformed JSON: parse error at line 1, column 6: syntax error while parsing array - unexpected end "
         "of "
         "input; expected ']'"},
        {"prefabs/scene.json", "expected one object, got a scene file (\"objects\")"},
        {"prefabs/list.json", "expected an object node, got [1,2]"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        errors.clear();
        EXPECT_FALSE(Load(path));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, path);
        EXPECT_EQ(errors[0].message, message);
        // Emptied between the two loads so that an error from the second one would be noticed.
        errors.clear();
        EXPECT_FALSE(Load(path));
        EXPECT_TRUE(errors.empty()) << "a cached failure is reported once";
    }
}

}  // namespace
}  // namespace sniper::testing
