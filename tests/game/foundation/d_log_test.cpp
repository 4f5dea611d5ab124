/*
 * Checks how debug lines are built and when they are written: colour to hex text, caller and
 * message joined inside a colour tag, and the per-class switch in front of it all. DLog is called
 * directly with a caller and channel, while DebugLog<Traced> takes both from the class. Written
 * lines are read back from the log of a TestWorld, and a counting formatter shows whether a
 * message was formatted at all.
 */
#include "game/foundation/d_log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/debug_log.h"
#include "tests/support/test_world.h"

namespace {

// Counts how often it is formatted, to see that a switched-off line builds no text.
struct Costly {
    int* formatted;
};

}  // namespace

// A specialisation of fmt::formatter cannot be declared inside an unrelated namespace, which is
// why Costly lives outside sniper::testing. Format specs are parsed by the inherited int
// formatter.
template <>
struct fmt::formatter<Costly> : fmt::formatter<int> {
    auto format(const Costly& value, fmt::format_context& ctx) const {
        // The count goes up through the pointer, since the value itself is const here. The new
        // count is also the text, so "value 1" means the first formatting.
        ++*value.formatted;
        return fmt::formatter<int>::format(*value.formatted, ctx);
    }
};

namespace sniper::testing {
namespace {

struct Traced {
    static constexpr std::string_view kDebugName = "Traced";
};
using TracedLog = DebugLog<Traced>;

TEST(DLogTest, ColourTextTruncatesEachChannelAndIgnoresAlpha) {
    struct Case {
        engine::Color color;
        const char* text;
    };
    // Each channel is multiplied by 255 and cut: 0.999 gives 254.745, so FE. Nothing is clamped,
    // so 2 gives 510 and three digits, 1FE; small values are padded to two.
    const Case cases[] = {
        {{1, 0, 0, 1}, "#FF0000"},      {{0, 0, 0, 0}, "#000000"},
        {{0.999f, 1, 0, 1}, "#FEFF00"}, {{1, 0.5f, 0, 0.2f}, "#FF7F00"},
        {{2, 0, 0.1f, 1}, "#1FE0019"},  {{0.05f, 0.02f, 0.004f, 1}, "#0C0501"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DLog::GetColor(c.color), c.text) << c.color.r << " " << c.color.g << " " << c.color.b;
    }
}

TEST(DLogTest, LineHasTheCallerAndTextOnlyWhenThereIsText) {
    EXPECT_EQ(DLog::GetString("Stop", "#FF7F00", "CoroutineActions"),
              "<color=#FF7F00>CoroutineActions: Stop</color>");
    EXPECT_EQ(DLog::GetString("", "#FF7F00", "CoroutineActions"), "<color=#FF7F00>CoroutineActions</color>");
}

TEST(DLogTest, EveryFormWritesOneInfoLine) {
    TestWorld tw;
    DebugChannel channel{true, {0, 0, 1, 1}};
    DLog::D({"WithColour", &channel});
    DLog::D({"WithColour", &channel}, "text");
    // Without a channel the colour falls back to white.
    DLog::D({"WithoutColour", nullptr}, "text");
    DLog::D({"WithColour", &channel}, engine::Color::Red);
    // A colour passed in the call wins over the blue of the channel.
    DLog::D({"WithColour", &channel}, "text", engine::Color::Green);
    std::vector<std::string> texts;
    for (const auto& line : tw.Log().Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info);
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "<color=#0000FF>WithColour</color>",
                         "<color=#0000FF>WithColour: text</color>",
                         "<color=#ffffff>WithoutColour: text</color>",
                         "<color=#FF0000>WithColour</color>",
                         "<color=#00FF00>WithColour: text</color>",
                     }));
}

TEST(DLogTest, SwitchedOffClassFormatsNothingAndEachWorldStartsSwitchedOff) {
    int formatted = 0;
    {
        TestWorld tw;
        TracedLog::D("value {0}", Costly{&formatted});
        EXPECT_EQ(formatted, 0);
        EXPECT_TRUE(tw.Log().Lines().empty());
        TracedLog::Channel().isDebug = true;
        TracedLog::D("value {0}", Costly{&formatted});
        TracedLog::D();
        ASSERT_EQ(tw.Log().Lines().size(), 2u);
        EXPECT_EQ(tw.Log().Lines()[0].text, "<color=#000000>Traced: value 1</color>");
        EXPECT_EQ(tw.Log().Lines()[1].text, "<color=#000000>Traced</color>");
    }
    // The first world ended with its block while the switch was on; the channel seen under the new
    // world is off again.
    TestWorld next;
    EXPECT_FALSE(TracedLog::Channel().isDebug);
}

}  // namespace
}  // namespace sniper::testing
