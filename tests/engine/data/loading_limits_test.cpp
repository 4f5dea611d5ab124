// Content that would exhaust the stack or memory is refused with an error that names its place.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/data/content_limits.h"
#include "engine/data/scene_file.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

using engine::kMaxJsonDepth;
using engine::kMaxObjectDepth;

// `levels` objects each the only child of the one before; the last one holds `innermost`.
std::string Chain(int levels, std::string_view innermost = "") {
    // Built with loops, so long chains need no recursion here. Chain(2, X) gives L1 with the child
    // L2, whose only child is X.
    std::string text;
    for (int i = 1; i < levels; ++i)
        text += fmt::format(R"({{"name": "L{}", "children": [)", i);
    text += fmt::format(R"({{"name": "L{}")", levels);
    if (!innermost.empty()) text += fmt::format(R"(, "children": [{}])", innermost);
    text += "}";
    // The last object is already closed; each of the others still needs its children array and
    // itself closed.
    for (int i = 1; i < levels; ++i)
        text += "]}";
    return text;
}

class LoadingLimitsTest : public TemplateFileTest {
protected:
    // All three parts must match exactly. Tests use it where the order of the errors, or further
    // errors beside the expected one, should not matter.
    bool Has(const std::string& file, const std::string& jsonPath, const std::string& message) const {
        for (const auto& e : errors) {
            if (e.file == file && e.jsonPath == jsonPath && e.message == message) return true;
        }
        return false;
    }
};

TEST_F(LoadingLimitsTest, DeeplyNestedFilesAreRefusedWhole) {
    const std::string deepArray = Repeat("[", 100'000) + Repeat("]", 100'000);
    // Each path names the first container past the limit. In the chain an object and its children
    // array take two levels per step, hence half the limit. The array at _maxHP is already level
    // 4, after the root, the components array and the component, so kMaxJsonDepth - 3 steps
    // remain. The array at "extra" is level 2, which leaves kMaxJsonDepth - 1.
    const struct {
        const char* name;
        std::string text;
        std::string jsonPath;
    } cases[] = {
        {"children chain", Chain(30'000), Repeat("/children/0", kMaxJsonDepth / 2)},
        {"wrong-typed value", R"({"components": [{"type": "Test.Health", "_maxHP": )" + deepArray + "}]}",
         "/components/0/_maxHP" + Repeat("/0", kMaxJsonDepth - 3)},
        {"unknown key", R"({"name": "A", "extra": )" + deepArray + "}",
         "/extra" + Repeat("/0", kMaxJsonDepth - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty list, so the count of one below belongs to this case
        // alone.
        errors.clear();
        const std::string file = fmt::format("prefabs/{}.json", c.name);
        Write(file, c.text);
        EXPECT_FALSE(Load(file));
        ASSERT_EQ(errors.size(), 1u) << Describe();
        EXPECT_EQ(errors[0].file, file);
        EXPECT_EQ(errors[0].jsonPath, c.jsonPath);
        EXPECT_EQ(errors[0].message,
                  fmt::format("arrays and objects nested deeper than {} levels", kMaxJsonDepth));
    }
}

TEST_F(LoadingLimitsTest, ObjectNestingIsBoundedAcrossIncludedTemplates) {
    const std::string tooDeep = fmt::format("objects nested deeper than {} levels", kMaxObjectDepth);

    Write("prefabs/limit.json", Chain(kMaxObjectDepth));
    auto limit = Load("prefabs/limit.json");
    ASSERT_TRUE(limit);
    EXPECT_TRUE(errors.empty()) << Describe();
    // The root counts as level 1, so a chain of exactly the limit is accepted whole.
    EXPECT_EQ(limit->Depth(), kMaxObjectDepth);

    Write("prefabs/over.json", Chain(kMaxObjectDepth + 1));
    auto over = Load("prefabs/over.json");
    // Unlike JSON nesting, too many object levels don't fail the file: the load succeeds with the
    // tree cut at the limit.
    ASSERT_TRUE(over);
    EXPECT_EQ(over->Depth(), kMaxObjectDepth) << "the part too deep is left out";
    ASSERT_EQ(errors.size(), 1u) << Describe();
    // The root has an empty path, so object number kMaxObjectDepth + 1 stands after
    // kMaxObjectDepth steps.
    EXPECT_TRUE(Has("prefabs/over.json", Repeat("/children/0", kMaxObjectDepth), tooDeep)) << Describe();

    // A template counts with its own depth where it is placed.
    Write("prefabs/tall.json", Chain(60));
    const std::string include = R"({"template": "prefabs/tall.json"}, {"name": "Kept"})";
    // With 60 levels in the template, the first value reaches the limit exactly and the second
    // goes one past it. The limit must be above 60 for both chains to have an object.
    for (int above : {kMaxObjectDepth - 60, kMaxObjectDepth - 59}) {
        SCOPED_TRACE(above);
        errors.clear();
        const std::string file = fmt::format("levels/above_{}.json", above);
        Write(file, Chain(above, include));
        auto level = Load(file);
        ASSERT_TRUE(level);
        std::string kept;
        // Starts at L2 because the root L1 is not part of a Find path; for three levels this gives
        // L2/L3/Kept.
        for (int i = 2; i <= above; ++i)
            kept += fmt::format("L{}/", i);
        // Must hold in both rounds: refusing a template leaves out that child only, and its next
        // sibling is still built.
        EXPECT_NE(level->Root().Find(kept + "Kept"), nullptr);
        if (above + 60 <= kMaxObjectDepth) {
            EXPECT_TRUE(errors.empty()) << Describe();
            EXPECT_EQ(level->Depth(), kMaxObjectDepth);
        } else {
            // The template is dropped whole instead of being cut to fit, so only Kept adds a
            // level.
            EXPECT_EQ(level->Depth(), above + 1);
            ASSERT_EQ(errors.size(), 1u) << Describe();
            // The template stands first among the children of the last chain object, which is as
            // many steps down as there are objects above it.
            EXPECT_TRUE(Has(file, Repeat("/children/0", above) + "/template",
                            fmt::format(R"("prefabs/tall.json" nests objects deeper than {} levels here)",
                                        kMaxObjectDepth)))
                << Describe();
        }
    }
}

TEST_F(LoadingLimitsTest, FilesThatExpandTooFarFailWhole) {
    // Each file includes the next twice: file n holds 2^(22-n) - 1 objects, prefabs/p05.json
    // the first above the limit.
    for (int n = 1; n <= 21; ++n) {
        // The number n + 1 is used twice through its index, and doubled braces stand for single
        // ones in the JSON. The last file is a plain leaf, which ends the doubling.
        Write(fmt::format("prefabs/p{:02}.json", n),
              n == 21 ? std::string(R"({"name": "Leaf"})")
                      : fmt::format(R"({{"name": "P", "children": [{{"template": "prefabs/p{0:02}.json"}},
                                                                  {{"template": "prefabs/p{0:02}.json"}}]}})",
                                    n + 1));
    }
    const std::string tooMany =
        fmt::format("the file expands to more than {} objects", engine::kMaxObjectsPerFile);

    auto top = Load("prefabs/p01.json");
    ASSERT_TRUE(top);
    // The first p06 still fits: 1 + 65535 = 65536 objects. The second would bring p05 to 131071,
    // so the error is placed at child 1.
    EXPECT_TRUE(Has("prefabs/p05.json", "/children/1", tooMany)) << Describe();
    EXPECT_TRUE(Has("prefabs/p04.json", "/children/0/template", R"(cannot load template "prefabs/p05.json")"))
        << Describe();
    // One p01, two p02, four p03 and eight p04 make 15. Failing p05 costs p04 its children but
    // doesn't fail the files above it.
    EXPECT_EQ(top->ObjectCount(), 15u) << "p04 is left with its own object";
    EXPECT_FALSE(Load("prefabs/p05.json"));
    auto largest = Load("prefabs/p06.json");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->ObjectCount(), 65'535u);

    // A scene file over the limit adds nothing at all.
    errors.clear();
    Write("scenes/two.json",
          R"({"objects": [{"template": "prefabs/p06.json"}, {"template": "prefabs/p06.json"}]})");
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    // Each half has 65535 objects and fits by itself; together they are 131070, so the second
    // entry fails. The first was fine up to then, yet it must not be left in roots.
    EXPECT_FALSE(engine::BuildSceneFile("scenes/two.json", engine::Assets(), roots, errors));
    EXPECT_TRUE(roots.empty());
    EXPECT_TRUE(Has("scenes/two.json", "/objects/1", tooMany)) << Describe();
}

TEST_F(LoadingLimitsTest, KeysNamedTwiceAreContentErrorsOfTheLoadedFile) {
    Write("levels/twice.json", R"({"name": "A", "components": [{"type": "Test.Health", "_regen": 2,
                                                                "_regen": 2000}], "name": "B"})");
    // A repeated key is reported as an error but doesn't fail the load, so both a template and the
    // errors come back.
    auto level = Load("levels/twice.json");
    ASSERT_TRUE(level);
    // The later value is the one in use, as the message says.
    EXPECT_EQ(level->Name(), "B");
    ASSERT_EQ(errors.size(), 2u) << Describe();
    EXPECT_TRUE(Has("levels/twice.json", "/components/0/_regen",
                    R"(the key "_regen" is named twice in this object (the last value is used))"))
        << Describe();
    EXPECT_TRUE(Has("levels/twice.json", "/name",
                    R"(the key "name" is named twice in this object (the last value is used))"))
        << Describe();
}

}  // namespace
}  // namespace sniper::testing
