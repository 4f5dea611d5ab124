/*
 * Runs the content check over small files written by each test and compares the errors it
 * collects. One bad file must not stop the others from being checked, and within a file one bad
 * component must not hide the next. The check has to work as plain data processing, without
 * component callbacks or a current world.
 */
#include "engine/data/content_check.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

using CheckContentTest = DataTest;

TEST_F(CheckContentTest, ListsEveryProblemOfEveryFileAndGoesOn) {
    Write("prefabs/good.json", R"({ "name": "Good", "components": [ { "type": "Test.Health", "_maxHP": 2 } ],
                                    "children": [ { "template": "prefabs/part.json" } ] })");
    Write("prefabs/part.json", R"({ "name": "Part" })");
    Write("prefabs/bad.json",
          R"({ "components": [ { "type": "Test.Helth" }, { "type": "Test.Health", "_maxHP": "x" } ] })");
    // The text is 10 characters long, so the parser reports the end of input at column 11.
    Write("levels/broken.json", R"({ "name": )");
    Write("scenes/main.json", R"({ "objects": [ { "name": "A", "components": [
                                      { "type": "Test.Pointer", "_object": { "ref": "B/Nope" } },
                                      { "type": "Test.Recorder", "_label": "A" } ] },
                                    { "name": "B" } ] })");
    Write("scratch/odd.json", "{}");
    Write("notes/readme.txt", "not checked");

    engine::ContentErrors errors;
    // Six JSON files count, including the broken one and the one in an unknown folder; the .txt
    // file doesn't.
    EXPECT_EQ(engine::CheckContent(Content(), errors), 6);

    // A set makes the comparison independent of the order in which files are visited.
    std::set<std::tuple<std::string, std::string, std::string>> found;
    for (const auto& e : errors)
        found.emplace(e.file, e.jsonPath, e.message);
    const std::set<std::tuple<std::string, std::string, std::string>> expected = {
        {"prefabs/bad.json", "/components/0/type", R"(unknown component type "Test.Helth")"},
        {"prefabs/bad.json", "/components/1/_maxHP", R"(expected an integer, got "x")"},
        {"levels/broken.json", "",
         "malformed JSON: parse error at line 1, column 11: syntax error while parsing value - unexpected "
         "end of "
         "input; expected '[', '{', or a literal"},
        {"scenes/main.json", "/objects/0/components/0/_object", R"(no object at path "B/Nope")"},
        {"scratch/odd.json", "", R"(no content kind for folder "scratch")"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(DataJournal().empty()) << "checking a scene runs no game code";
}

TEST_F(CheckContentTest, RunsWithoutAWorld) {
    Write("prefabs/good.json", R"({ "name": "Good" })");
    // Content() must still be usable after this, since only the world is gone.
    world_.reset();
    engine::ContentErrors errors;
    EXPECT_EQ(engine::CheckContent(Content(), errors), 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(engine::World::TryCurrent(), nullptr);
}

}  // namespace
}  // namespace sniper::testing
