/*
 * Checks how the asset store names, reads and shares content files. Paths are first brought to one
 * normal spelling, and that spelling is what lets templates reached by different routes share one
 * read. The tests write small JSON files, load them through the fixture and compare FilesRead with
 * exact totals, so each test relies on the count starting at zero. Failed reads are judged by the
 * errors they leave in the fixture's list.
 */
#include "engine/data/asset_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/data/copy.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

class AssetStoreTest : public TemplateFileTest {
protected:
    engine::AssetStore& Store() { return engine::Assets(); }
};

TEST(AssetStorePathTest, NormalizePathKeepsOnePathPerFile) {
    // No value means the path is refused: it is empty, names a folder, is absolute or climbs out
    // of the content root. In prefabs/../../block.json the first step up reaches the root and the
    // second leaves it. A backslash is an ordinary character and stays.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"prefabs/city/block.json", "prefabs/city/block.json"},
        {"block.json", "block.json"},
        {".hidden/a..b.json", ".hidden/a..b.json"},
        {"./prefabs/block.json", "prefabs/block.json"},
        {"prefabs/./block.json", "prefabs/block.json"},
        {"prefabs//block.json", "prefabs/block.json"},
        {"prefabs/city/../block.json", "prefabs/block.json"},
        {"prefabs\\block.json", "prefabs\\block.json"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"prefabs/", std::nullopt},
        {"prefabs/..", std::nullopt},
        {"../block.json", std::nullopt},
        {"prefabs/../../block.json", std::nullopt},
        {"/prefabs/block.json", std::nullopt},
    };
    for (const auto& [path, normal] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(engine::AssetStore::NormalizePath(path), normal);
    }
}

// A prefab placed many times, itself nesting another prefab that the level also places: every
// file is read once, whatever spelling names it, and copies of the level read nothing.
TEST_F(AssetStoreTest, EachTemplateFileIsReadOnceHoweverOftenItIsPlaced) {
    Write("prefabs/core.json", R"({ "name": "Core", "components": [ { "type": "Test.Health" } ] })");
    Write("prefabs/block.json",
          R"({ "name": "Block", "children": [ { "template": "prefabs/core.json" } ] })");
    std::string children;
    // Even and odd entries spell the same path differently. Each ends in a comma, which is valid
    // JSON only because the core entry follows the last one.
    for (int i = 0; i < 40; ++i) {
        children +=
            i % 2 ? R"({ "template": "prefabs/block.json" },)" : R"({ "template": "./prefabs/block.json" },)";
    }
    Write("levels/level.json",
          R"({ "name": "Level", "children": [ )" + children + R"( { "template": "prefabs//core.json" } ] })");

    auto level = Load("levels/level.json");
    ASSERT_TRUE(level) << Describe();
    // The level itself, 40 blocks with one core in each, and the core placed directly: 82 objects.
    EXPECT_EQ(level->ObjectCount(), 1u + 40 * 2 + 1);
    EXPECT_EQ(Store().FilesRead(), 3u);

    // Compares addresses: both spellings must give the same template, not two equal ones.
    EXPECT_EQ(Load("prefabs/block.json").get(), Load("./prefabs/block.json").get());
    EXPECT_EQ(Load("levels/level.json").get(), level.get());
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& copy = engine::CreateCopy(*level);
        world_->RunFrames(1);
        engine::Destroy(copy);
        world_->RunFrames(1);
    }
    EXPECT_EQ(Store().FilesRead(), 3u);
    EXPECT_TRUE(errors.empty()) << Describe();
}

// Only regular files are content: a folder or a pipe under a file's name is not found, and a
// pipe that nobody writes does not stall the load.
TEST_F(AssetStoreTest, WhatIsNoRegularFileIsNotFound) {
    Write("prefabs/ok.json", R"({ "name": "Ok" })");
    std::filesystem::create_directories(Content() / "prefabs/folder.json");
    // Opening a pipe for reading normally blocks until somebody opens it for writing. The result
    // is asserted because without the pipe the path would simply be missing, and the case would
    // pass without testing anything.
    ASSERT_EQ(mkfifo((Content() / "prefabs/pipe.json").c_str(), 0644), 0);
    for (const char* path : {"prefabs/missing.json", "prefabs/folder.json", "prefabs/pipe.json"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the single error expected below belongs to this one.
        errors.clear();
        engine::ContentFile file;
        EXPECT_FALSE(Store().ReadFile(path, file, errors));
        ASSERT_EQ(errors.size(), 1u) << Describe();
        EXPECT_EQ(errors[0].message, "file not found");
    }
    errors.clear();
    engine::ContentFile file;
    ASSERT_TRUE(Store().ReadFile("./prefabs/ok.json", file, errors)) << Describe();
    // The file reports the normal spelling, not the one it was asked for.
    EXPECT_EQ(file.path, "prefabs/ok.json");
    EXPECT_EQ(file.bytes, R"({ "name": "Ok" })");
    ASSERT_TRUE(file.json);
    EXPECT_EQ((*file.json)["name"], "Ok");
    // The three failed reads above do not count.
    EXPECT_EQ(Store().FilesRead(), 1u);
}

}  // namespace
}  // namespace sniper::testing
