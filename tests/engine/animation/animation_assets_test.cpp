/*
 * Loads animation clips and controllers from JSON and checks both the resulting objects and the
 * errors reported on the way. Each test writes its files into a temporary content folder, loads
 * them through an AssetStore rooted there, and reads the outcome from the returned reference and
 * the shared error list. Files a controller refers to must be written before it is loaded, because
 * loading it loads its clips too. The tests go from a full controller that drives a live Animator,
 * through enum values given as numbers, to a table of faulty files that must still yield a usable
 * asset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_assets.h"
#include "engine/animation/animation_components.h"
#include "engine/data/asset_store.h"
#include "tests/engine/animation/animation_fixture.h"

namespace sniper::testing {
namespace {

using engine::AnimationClip;
using engine::AnimationController;

// Adds an asset store over a temporary folder to the animation world of the base fixture. The base
// constructor runs first, so the module and the Test.Fader component are in place before any file
// is loaded.
class AnimationAssetsTest : public AnimationTest {
protected:
    AnimationAssetsTest() : store(content.Path()) {
        engine::RegisterAnimationComponents(engine::ComponentRegistry::Global());
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = content.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Must stay declared before the store: members are initialised in declaration order, and the
    // store is built from this folder's path. In the reverse order at destruction, the store goes
    // before its folder.
    TempDir content;
    engine::AssetStore store;
    // Load calls report into this list. A test that loads several faulty files has to clear it
    // between them.
    engine::ContentErrors errors;
};

TEST_F(AnimationAssetsTest, ControllerFileLoadsItsClipsAndRuns) {
    // The two curves use the two notations for a key: a [time, value] pair, and an object that can
    // also carry tangents. No length is given, so it has to come from the keys.
    Write("clips/panel_show.json", R"({
        "loop": false,
        "curves": [
            { "path": "", "property": "localScale.x", "interpolation": "linear", "keys": [[0, 0], [0.5, 1]] },
            { "path": "Title", "component": "Test.Fader", "property": "color.a",
              "keys": [{ "time": 0, "value": 0 }, { "time": 0.25, "value": 1, "inTangent": 0, "outTangent": 0 }] } ],
        "events": [ { "time": 0.4, "function": "Shown", "int": 2 } ] })");
    // "Idle" is listed second but named as the default, which shows that the default is looked up
    // by name and is not simply the first state. The "Hit" condition leaves out its mode. The exit
    // time of 2 means two clip lengths, so it cannot end "Show" during the two frames run below.
    Write("controllers/panel.json", R"({
        "parameters": [ { "name": "IsShow", "type": "bool", "default": false },
                        { "name": "Hit", "type": "trigger" },
                        { "name": "Speed", "type": "float", "default": 1.5 } ],
        "defaultState": "Idle",
        "states": [ { "name": "Show", "clip": "clips/panel_show.json", "speedParameter": "Speed" },
                    { "name": "Idle" } ],
        "transitions": [ { "from": "Idle", "to": "Show", "conditions": [ { "parameter": "IsShow", "mode": "true" } ] },
                         { "from": "*", "to": "Idle", "conditions": [ { "parameter": "Hit" } ], "duration": 0.1 },
                         { "from": "Show", "to": "Idle", "hasExitTime": true, "exitTime": 2 } ] })");

    engine::AssetRef<AnimationController> controller =
        store.Load<AnimationController>("controllers/panel.json", errors);
    ASSERT_TRUE(controller);
    // gtest evaluates the streamed text only when the check fails, so front() is never called on
    // an empty list here.
    EXPECT_TRUE(errors.empty()) << errors.front().jsonPath << ": " << errors.front().message;

    engine::AssetRef<AnimationClip> clip = store.Load<AnimationClip>("clips/panel_show.json", errors);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "panel_show");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);  // the last key
    ASSERT_EQ(clip->Curves().size(), 2u);
    EXPECT_FLOAT_EQ(clip->Curves()[0].curve.Evaluate(0.25f), 0.5f);  // linear, not eased
    // The curve names a component, so "color.a" is taken as a field of that component and not as a
    // transform channel.
    EXPECT_EQ(clip->Curves()[1].property, engine::ClipProperty::ComponentField);
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_EQ(clip->Events()[0].intParameter, 2);

    EXPECT_EQ(controller->States()[controller->DefaultState()].name, "Idle");
    EXPECT_EQ(controller->States()[controller->FindState("Show")].clip, clip);  // one shared clip
    // Only the transition from "*" belongs here; the other two start from a named state.
    EXPECT_EQ(controller->AnyStateTransitions().size(), 1u);
    EXPECT_FLOAT_EQ(controller->Parameters()[2].floatValue, 1.5f);

    engine::Animator& panel = AnimatedObject(controller.Shared());
    panel.SetBool("IsShow", true);
    tw.Frames(2);
    EXPECT_TRUE(panel.IsInState("Show"));
    // The first frame enters "Show" at its start and the second advances it. One frame of 1/60 s
    // at the "Speed" default of 1.5 is 0.025 s, which is 0.05 of the 0.5 s clip.
    EXPECT_NEAR(panel.GetCurrentStateNormalizedTime(), 1.5f / 60.0f / 0.5f, 1e-5f);
}

// Three enums are written as the number 2, and each has its own meaning: stepped interpolation, an
// int parameter, and the "greater" condition. Renumbering one of these enums would change how such
// files load.
TEST_F(AnimationAssetsTest, EnumsAreReadByNameOrByNumber) {
    Write("clips/hold.json",
          R"({"curves": [{"property": "localScale.x", "interpolation": 2, "keys": [[0, 0], [1, 1]]}]})");
    Write("controllers/count.json", R"({
        "parameters": [ { "name": "Count", "type": 2, "default": 3 } ],
        "states": [ { "name": "Idle", "loop": false }, { "name": "Busy", "clip": "clips/hold.json" } ],
        "transitions": [ { "from": "Idle", "to": "Busy", "conditions": [ { "parameter": "Count", "mode": 2, "value": 1 } ] } ] })");
    auto controller = store.Load<AnimationController>("controllers/count.json", errors);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(errors.empty()) << errors.front().jsonPath << ": " << errors.front().message;
    EXPECT_EQ(controller->Parameters()[0].type, engine::AnimatorParameterType::Int);
    EXPECT_EQ(controller->Parameters()[0].intValue, 3);
    // The field is optional, so an explicit false stays distinct from a state that says nothing
    // about looping.
    EXPECT_EQ(controller->States()[0].loop, std::optional<bool>(false));
    ASSERT_EQ(controller->Transitions().size(), 1u);
    EXPECT_EQ(controller->Transitions()[0].conditions[0].mode, engine::ConditionMode::Greater);
    const AnimationClip& clip = *controller->States()[1].clip;
    // At 0.9 a straight line between the keys would give 0.9; a stepped curve stays at 0 until the
    // key at time 1.
    EXPECT_FLOAT_EQ(clip.Curves()[0].curve.Evaluate(0.9f), 0.0f);  // stepped: holds the first key
}

TEST_F(AnimationAssetsTest, BadContentIsReportedWhereItIsAndTheRestLoads) {
    // The file and the JSON path must match exactly, while the message needs only to contain the
    // given fragment.
    struct Case {
        const char* file;
        const char* text;
        const char* jsonPath;
        const char* message;
    };
    // Paths count from zero: "/curves/0/keys/1" is the second key, [2], which has a time but no
    // value. For the missing clip the error belongs to the controller that names it, at
    // "/states/0/clip", and not to the absent file.
    const Case cases[] = {
        {"clips/a.json", R"({"curves": [{"path": "", "property": "localPosition.w", "keys": [[0, 1]]}]})",
         "/curves/0/property", "expected localPosition.x|y|z"},
        {"clips/b.json", R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [2]]}]})",
         "/curves/0/keys/1", "expected a key"},
        {"clips/c.json", R"({"lenght": 2})", "/lenght", "unknown field \"lenght\" of clip"},
        {"clips/d.json", R"({"events": [{"time": 1}]})", "/events/0", "needs a \"function\""},
        {"clips/e.json",
         R"({"curves": [{"component": "Test.Fader", "property": "material.Glow", "keys": []}]})",
         "/curves/0/property", "material.<colour property>"},
        {"controllers/a.json",
         R"({"states": [{"name": "Idle"}, {"name": "Show"}],
             "transitions": [{"from": "Idle", "to": "Shwo", "hasExitTime": true},
                             {"from": "Idle", "to": "Show", "hasExitTime": true}]})",
         "/transitions/0/to", "no state \"Shwo\""},
        {"controllers/b.json",
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "*", "to": "Idle",
             "conditions": [{"parameter": "IsShow"}]}]})",
         "/transitions/0/conditions/0/parameter", "no parameter \"IsShow\""},
        {"controllers/c.json",
         R"({"parameters": [{"name": "IsShow", "type": "bool"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "IsShow", "mode": "greater", "value": 1}]}]})",
         "/transitions/0/conditions/0/mode", "expected \"true\" or \"false\""},
        {"controllers/d.json",
         R"({"states": [{"name": "Idle", "clip": "clips/missing.json"}, {"name": "Show"}]})",
         "/states/0/clip", "cannot load \"clips/missing.json\""},
        {"controllers/e.json",
         R"({"parameters": [{"name": "Speed", "type": "double"}], "states": [{"name": "Idle"}]})",
         "/parameters/0/type", "expected \"bool\", \"trigger\", \"int\" or \"float\""},
        {"controllers/f.json", R"({"states": [{"name": "Idle"}, {"name": "Show"}], "defaultState": "Shown"})",
         "/defaultState", "no state \"Shown\""},
        {"controllers/g.json",
         R"({"parameters": [{"name": "Hit", "type": "trigger"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Hit", "mode": "trigerr"}]}]})",
         "/transitions/0/conditions/0/mode", "expected \"true\", \"trigger\", \"false\""},
    };
    for (const Case& test : cases) {
        Write(test.file, test.text);
        // Keeps the errors of earlier cases out of this one, also for the failure text, which
        // prints the first entry.
        errors.clear();
        // Both branches are cast to the base pointer because a conditional expression needs one
        // common type, and pointers to a clip and to a controller do not convert into each other.
        std::shared_ptr<engine::Asset> asset =
            std::string_view(test.file).starts_with("clips/")
                ? std::static_pointer_cast<engine::Asset>(
                      store.Load<AnimationClip>(test.file, errors).Shared())
                : std::static_pointer_cast<engine::Asset>(
                      store.Load<AnimationController>(test.file, errors).Shared());
        EXPECT_TRUE(asset) << test.file << ": loading goes on past a bad entry";
        bool found = false;
        // Looks through the whole list, so the expected error need not come first and further
        // errors do not fail the case.
        for (const engine::ContentError& error : errors) {
            if (error.file == test.file && error.jsonPath == test.jsonPath &&
                error.message.find(test.message) != std::string::npos) {
                found = true;
            }
        }
        // The empty check comes first because front() on an empty vector is undefined behaviour.
        EXPECT_TRUE(found) << test.file << ": expected \"" << test.message << "\" at " << test.jsonPath
                           << ", got "
                           << (errors.empty() ? std::string("no error")
                                              : errors.front().jsonPath + ": " + errors.front().message);
    }
    // The good transition next to the bad one is still there.
    auto controller = store.Load<AnimationController>("controllers/a.json");
    ASSERT_TRUE(controller);
    // The transition to "Shwo" was dropped and the one to "Show" kept. The file names no default
    // state, so the first state, index 0, is used.
    EXPECT_EQ(controller->TransitionsFrom(controller->FindState("Idle")).size(), 1u);
    EXPECT_EQ(controller->DefaultState(), 0);
}

}  // namespace
}  // namespace sniper::testing
