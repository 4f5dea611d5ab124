// Paths as designers write them: every bad spline is listed by the content check with its file
// and JSON path, and a level holding one still loads, its mover standing still.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/data/component_registry.h"
#include "engine/data/content_check.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "engine/paths/register_path_components.h"
#include "engine/paths/spline_mover.h"
#include "engine/paths/spline_path.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Runs hand-written path files through the content check and through scene loading, in a temporary
// content folder. One test compares the full list of reported faults with an expected list; the
// other loads a level with one broken path and runs the world to see which mover moves. Component
// types are registered first, because the files name them by type. The log sink collects the
// warnings raised while the world exists.
class SplineContentTest : public ::testing::Test {
protected:
    SplineContentTest() : log_(std::make_shared<engine::CaptureSink>()) {
        engine::RegisterPathComponents(engine::ComponentRegistry::Global());
        engine::Log::AddSink(log_);
        engine::WorldOptions options;
        options.contentDir = content_.Path();
        world_ = std::make_unique<engine::World>(options);
    }
    ~SplineContentTest() override {
        // The world goes first while the sink still listens; the sink is then removed so that it
        // does not stay registered after the test.
        world_.reset();
        engine::Log::RemoveSink(log_);
    }
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = content_.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before anything reads the file.
        std::ofstream(file, std::ios::binary) << text;
    }
    /// A one-object file with a path of these points (JSON text).
    static std::string PathFile(const std::string& points) {
        return R"({ "name": "Path", "components": [ { "type": "SplinePath", "points": )" + points + " } ] }";
    }

    TempDir content_;
    std::shared_ptr<engine::CaptureSink> log_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(SplineContentTest, CheckListsEveryBadSplineAtItsJsonPath) {
    Write("prefabs/good.json", PathFile("[[0, 0, 0], [1, 2, 3], [4, 0, 0]]"));
    Write("prefabs/one_point.json", PathFile("[[0, 0, 0]]"));
    Write("prefabs/empty.json", PathFile("[]"));
    Write("prefabs/no_points.json", R"({ "components": [ { "type": "SplinePath", "closed": true } ] })");
    Write("prefabs/word.json", PathFile(R"([[0, 0, 0], [1, "up", 0], [2, 0, 0]])"));
    // 1e39 is a valid JSON number but above the largest float, about 3.4e38, so it is no finite
    // coordinate.
    Write("prefabs/too_big.json", PathFile("[[0, 0, 0], [1e39, 0, 0]]"));
    // Object 0 breaks a good prefab by its override, so the fault belongs to the scene's "set" key
    // and not to the prefab. Object 1 changes only `closed` and keeps three good points, so it
    // adds no fault.
    Write("scenes/level.json", R"({ "objects": [
        { "template": "prefabs/good.json", "set": { ":SplinePath.points": [[5, 5, 5]] } },
        { "template": "prefabs/good.json", "set": { ":SplinePath.closed": true } },
        { "name": "Inline", "children": [ { "components": [ { "type": "SplinePath", "points": [[1, 1, 1]] } ] } ] }
    ] })");

    engine::ContentErrors errors;
    engine::CheckContent(content_.Path(), errors);
    // The set makes the order of the reports irrelevant but would swallow repeats, which is why
    // the raw error count is compared as well.
    std::set<std::tuple<std::string, std::string, std::string>> found;
    for (const auto& e : errors)
        found.emplace(e.file, e.jsonPath, e.message);
    const std::set<std::tuple<std::string, std::string, std::string>> expected = {
        {"prefabs/one_point.json", "/components/0/points", "a path needs at least 2 points, got 1"},
        {"prefabs/empty.json", "/components/0/points", "a path needs at least 2 points, got 0"},
        {"prefabs/no_points.json", "/components/0/points", "a path needs at least 2 points, got 0"},
        {"prefabs/word.json", "/components/0/points/1", R"(expected an array of 3 numbers, got [1,"up",0])"},
        {"prefabs/too_big.json", "/components/0/points/1", "expected a point of finite numbers"},
        {"scenes/level.json", "/objects/0/set/:SplinePath.points", "a path needs at least 2 points, got 1"},
        {"scenes/level.json", "/objects/2/children/0/components/0/points",
         "a path needs at least 2 points, got 1"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(errors.size(), expected.size()) << "each fault once";
}

TEST_F(SplineContentTest, LevelWithABadSplineLoadsAndItsMoverStandsStill) {
    // Stuck and Rocket both start on creation, so the state of their paths decides which one
    // moves.
    Write("scenes/level.json", R"({ "objects": [
        { "name": "Broken", "components": [ { "type": "SplinePath", "points": [[0, 0, 0], [1, "x", 0], [9, 0, 0]] } ] },
        { "name": "Good", "components": [ { "type": "SplinePath", "points": [[0, 0, 0], [9, 0, 0]] } ] },
        { "name": "Stuck", "transform": { "position": [1, 2, 3] }, "components": [
            { "type": "SplineMover", "path": { "ref": "Broken" }, "startOnCreate": true } ] },
        { "name": "Rocket", "components": [
            { "type": "SplineMover", "path": { "ref": "Good" }, "speed": 3, "startOnCreate": true } ] }
    ] })");
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::LoadSceneFile("scenes/level.json", world_->GetScene(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].jsonPath, "/objects/0/components/0/points/1");

    engine::SceneObject* stuck = world_->GetScene().Find("Stuck");
    engine::SceneObject* rocket = world_->GetScene().Find("Rocket");
    ASSERT_TRUE(stuck && rocket);
    // Rocket needs more than a third of a second at speed 3 to pass x = 1 and would take three
    // seconds to reach the end at x = 9, so the run has to fall between the two.
    world_->RunFrames(30);
    EXPECT_EQ(stuck->GetTransform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(stuck->Get<engine::SplineMover>()->IsMoving());
    EXPECT_TRUE(rocket->Get<engine::SplineMover>()->IsMoving());
    EXPECT_GT(rocket->GetTransform().Position().x, 1);
    // One warning for all 30 frames: the mover does not repeat it.
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log_->Contains("Stuck", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace sniper::testing
