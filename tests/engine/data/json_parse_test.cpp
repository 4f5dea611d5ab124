/*
 * Checks the JSON reader in front of the content loaders: its nesting limit, its list of repeated
 * keys and its syntax errors. A refused text gives a null value and a failure with a place, while
 * repeated keys leave the parse successful and are only listed. Texts are generated where the size
 * matters.
 */
#include "engine/data/json_parse.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/data/content_limits.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

using engine::kMaxJsonDepth;
using engine::ParseJson;

// `depth` arrays inside one another around a number.
std::string NestedArrays(int depth) {
    // For depth 2 this gives [[1]].
    return Repeat("[", depth) + "1" + Repeat("]", depth);
}

TEST(JsonParseTest, NestingIsRefusedPastTheLimitWithoutBuildingIt) {
    engine::JsonParseResult deepest = ParseJson(NestedArrays(kMaxJsonDepth));
    ASSERT_TRUE(deepest.ok) << deepest.failure.message;
    const engine::Json* inner = &deepest.value;
    // Goes down one step less than the depth, which leaves the innermost array and not the number
    // in it.
    for (int i = 1; i < kMaxJsonDepth; ++i)
        inner = &(*inner)[0];
    EXPECT_EQ(*inner, engine::Json::array({1}));

    for (int depth : {kMaxJsonDepth + 1, 100'000}) {
        SCOPED_TRACE(depth);
        engine::JsonParseResult parsed = ParseJson(R"({"a": )" + NestedArrays(depth) + "}");
        EXPECT_FALSE(parsed.ok);
        EXPECT_TRUE(parsed.value.is_null());
        // The object is level 1 and the array at /a level 2, so the first container past the limit
        // has kMaxJsonDepth - 1 steps below /a. The path is the same for both depths because
        // parsing stops there.
        EXPECT_EQ(parsed.failure.jsonPath, "/a" + Repeat("/0", kMaxJsonDepth - 1));
        EXPECT_EQ(parsed.failure.message,
                  fmt::format("arrays and objects nested deeper than {} levels", kMaxJsonDepth));
    }
}

TEST(JsonParseTest, KeysNamedTwiceAreListedWithTheirPlaces) {
    // The long object is past the size at which keys are looked up through an index.
    std::string longObject = "{";
    // Each entry ends in a comma, so the two repeated keys can follow directly.
    for (int i = 0; i < 40; ++i)
        longObject += fmt::format(R"("k{}": {}, )", i, i);
    longObject += R"("k3": "again", "k39": "again"})";
    const std::string text = R"({"name": "A", "a/b": 1, "list": [{"wait": 1, "wait": 2000}], "a/b": 2,
                                 "long": )" +
                             longObject + R"(, "name": "B"})";

    engine::JsonParseResult parsed = ParseJson(text);
    ASSERT_TRUE(parsed.ok) << parsed.failure.message;
    std::vector<std::string> places;
    for (const auto& d : parsed.duplicateKeys)
        places.push_back(d.jsonPath);
    // Ordered by where the repeat stands in the text, so /name comes last. The slash inside a key
    // is written ~1, as JSON Pointer requires.
    EXPECT_EQ(places, (std::vector<std::string>{"/list/0/wait", "/a~1b", "/long/k3", "/long/k39", "/name"}));
    EXPECT_EQ(parsed.duplicateKeys[0].message,
              R"(the key "wait" is named twice in this object (the last value is used))");
    // Later values win, in the place of the first.
    EXPECT_EQ(parsed.value["list"][0]["wait"], 2000);
    EXPECT_EQ(parsed.value["name"], "B");
    // Sorted keys would put "a/b" first, so this also shows that the order of the text is kept.
    EXPECT_EQ(parsed.value.begin().key(), "name");
    EXPECT_EQ(parsed.value["long"].size(), 40u);
    EXPECT_EQ(parsed.value["long"]["k3"], "again");
    EXPECT_EQ(parsed.value["long"]["k4"], 4);

    // A file made of nothing else does not flood the list.
    std::string flood = "{";
    for (int i = 0; i < 1000; ++i)
        flood += R"("x": 1, )";
    flood += R"("x": 1})";
    engine::JsonParseResult flooded = ParseJson(flood);
    ASSERT_TRUE(flooded.ok);
    // The text has 1001 equal keys and so 1000 repeats: 100 are listed, then one closing entry
    // stands for the rest.
    EXPECT_EQ(flooded.duplicateKeys.size(), 101u);
    EXPECT_EQ(flooded.duplicateKeys.back().message, "more than 100 keys are named twice");
}

TEST(JsonParseTest, MalformedTextGivesTheParsersReason) {
    engine::JsonParseResult parsed = ParseJson(R"({"a": [1, 2})");
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.failure.jsonPath, "");
    EXPECT_EQ(
        parsed.failure.message,
        "malformed JSON: parse error at line 1, column 12: syntax error while parsing array - unexpected "
        "'}'; expected ']'");
    // Text after a complete value is an error, and so is empty text.
    EXPECT_FALSE(ParseJson("[1] 2").ok);
    EXPECT_FALSE(ParseJson("").ok);
}

}  // namespace
}  // namespace sniper::testing
