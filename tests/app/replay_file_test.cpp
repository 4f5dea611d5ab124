// The replay file reader: a whole file reads back into what was written, and every kind of
// damaged file is refused with the line and what is wrong with it.

#include <gtest/gtest.h>

#include <string>

#include "app/replay_file.h"

namespace sniper::app {
namespace {

// A small recording with a line of every kind.
constexpr std::string_view kGood =
    "sniper-replay 1\n"
    "seed 7\n"
    "scene scenes/start.json\n"
    "step 0.016666666666666666\n"
    "input mouse=1 touch=1\n"
    "screen 540 960 160 0 40 0 20\n"
    "check-every 2\n"
    "pref int currentLevel 2\n"
    "pref float volume 0.5\n"
    "pref string player\\sname Ann\\sB\\\\\n"
    "0 down 270 480 0\n"
    "0 move 271.5 482.25\n"
    "1 up 271.5 482.25 0\n"
    "1 check 1 250 00000000000000aa 2 00000000000000bb 00000000000000cc\n"
    "2 screen 960 540 160 40 0 20 0\n"
    "2 dt 0.05\n"
    "2 touch-begin 3 10 20\n"
    "3 touch-move 3 11 21\n"
    "3 touch-end 3 11 21\n"
    "3 touch-cancel 4\n"
    "4 scroll 0 -1\n"
    "4 key-down left shift\n"
    "5 key-up left shift\n"
    "level 2 levels/level_02.json 0123456789abcdef\n"
    "level 3 levels/level\\s3.json 00000000000000ff\n"
    "end 6 0 0 00000000000000aa 1 00000000000000bb 00000000000000dd\n";

// Only the first occurrence is replaced, so `from` must be specific enough to hit the intended
// line. A text that is not found fails the test, so a case cannot silently run on the undamaged
// file.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    const size_t at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

TEST(ReplayFile, AWholeFileReadsBackAsWritten) {
    ReplayFile file;
    std::string problem;
    ASSERT_TRUE(ParseReplayFile(kGood, file, problem)) << problem;
    // The output must equal the input byte for byte, so the order of lines, the escapes, the
    // number formats and the padded hashes all have to survive. The checks below look at single
    // fields, because a round trip alone would not reveal two values that were swapped both ways.
    EXPECT_EQ(FormatReplayFile(file), kGood);

    EXPECT_EQ(file.seed, 7u);
    EXPECT_TRUE(file.touchSupported);
    EXPECT_EQ(file.screen.safeArea.top, 40);
    ASSERT_EQ(file.prefs.size(), 3u);
    EXPECT_EQ(file.prefs[2].key, "player name");
    EXPECT_EQ(file.prefs[2].stringValue, "Ann B\\");
    // Ten input lines count as events: three mouse, four touch, one scroll and two key lines. The
    // screen, dt and check lines among them go into lists of their own.
    ASSERT_EQ(file.events.size(), 10u);
    EXPECT_EQ(file.events[1].event.type, engine::InputEventType::MouseMove);
    EXPECT_FLOAT_EQ(file.events[1].event.position.y, 482.25f);
    // The key name contains a space, so it is the rest of the line and not a single word.
    EXPECT_EQ(file.events[8].event.key, engine::Key::LeftShift);
    EXPECT_EQ(file.events[9].frame, 5);
    ASSERT_EQ(file.screens.size(), 1u);
    EXPECT_EQ(file.screens[0].screen.width, 960);
    ASSERT_EQ(file.frameSeconds.size(), 1u);
    EXPECT_DOUBLE_EQ(file.frameSeconds[0].seconds, 0.05);
    ASSERT_EQ(file.checks.size(), 1u);
    EXPECT_EQ(file.checks[0].state.actorsHealth, 250);
    EXPECT_EQ(file.checks[0].state.buildingsHash, 0xbbu);
    // Frames count from 0, so 6 frames allow events on frames 0 to 5, and the last key-up sits on
    // frame 5.
    EXPECT_EQ(file.frames, 6);
    ASSERT_EQ(file.levels.size(), 2u);
    EXPECT_EQ(file.levels[1].path, "levels/level 3.json");
    EXPECT_EQ(file.levels[1].hash, 0xffu);
    EXPECT_EQ(file.finalState.progressHash, 0xddu);
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheLineAndWhy) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    };
    const std::string noEnd = std::string(kGood.substr(0, kGood.rfind("end ")));
    const Case cases[] = {
        {"truncated", noEnd, "no end line: the recording did not finish"},
        {"cut in a line", noEnd + "end 6 1 00000000", "line 26: the line is cut off (the file is truncated"},
        {"too few values", noEnd + "end 6 1 00000000\n", "line 26: end takes 7 values, not 3"},
        {"empty", "", "the file is empty"},
        {"another file", Replaced(kGood, "sniper-replay 1", "{\"levels\": []}"), "line 1: not a replay file"},
        {"unknown event", Replaced(kGood, "4 scroll 0 -1", "4 jump 0 -1"), "line 21: unknown event 'jump'"},
        {"unknown key", Replaced(kGood, "5 key-up left shift", "5 key-up hyper"),
         "line 23: unknown key 'hyper'"},
        {"out of frame order", Replaced(kGood, "3 touch-cancel 4", "1 touch-cancel 4"),
         "line 20: frame 1 comes after frame 3 (events out of frame order)"},
        {"bad number", Replaced(kGood, "0 move 271.5 482.25", "0 move 271.5x 482.25"),
         "line 12: bad number '271.5x' (position)"},
        {"infinite number", Replaced(kGood, "4 scroll 0 -1", "4 scroll inf -1"), "line 21: bad number 'inf'"},
        {"bad mouse button", Replaced(kGood, "0 down 270 480 0", "0 down 270 480 9"),
         "line 11: bad number '9'"},
        {"bad hash", Replaced(kGood, "0123456789abcdef", "0123456789abcdeg"),
         "line 24: bad number '0123456789abcdeg' (level hash)"},
        {"missing values", Replaced(kGood, "2 touch-begin 3 10 20", "2 touch-begin 3 10"),
         "line 17: touch-begin takes 3 values, not 2"},
        {"unknown header line", Replaced(kGood, "seed 7", "colour 7"), "line 2: unknown line 'colour'"},
        {"header twice", Replaced(kGood, "scene scenes/start.json\n", "seed 8\n"),
         "line 3: a second 'seed' line"},
        {"header missing", Replaced(kGood, "screen 540 960 160 0 40 0 20\n", ""),
         "the header has no 'screen' line"},
        {"header after the frames", Replaced(kGood, "3 touch-end 3 11 21", "step 0.02"),
         "line 19: 'step' belongs in the header"},
        {"frame past the end", Replaced(kGood, "end 6 ", "end 5 "),
         "line 26: frame 5 lies past the end (5 frames)"},
        {"text after the end", std::string(kGood) + "6 move 1 1\n", "line 27: text after the end line"},
        {"empty line", Replaced(kGood, "4 scroll 0 -1\n", "\n"), "line 21: empty line"},
        {"bad escape", Replaced(kGood, "player\\sname", "player\\qname"), "line 10: bad escape"},
        {"bad flag", Replaced(kGood, "touch=1", "touch=yes"), "line 5: bad number 'yes'"},
        {"frame after the levels", Replaced(kGood, "level 3 ", "5 move 1 1\nlevel 3 "),
         "line 25: a frame line after the level lines"},
        {"levels out of order", Replaced(kGood, "level 3 ", "level 1 "),
         "line 25: level 1 comes after level 2"},
    };
    for (const Case& c : cases) {
        ReplayFile file;
        // A refused file must leave the caller's object as it was. Many cases fail long after the
        // scene line and several events have been read, so a parser that filled the object as it
        // went would overwrite this marker or leave events behind.
        file.scene = "untouched";
        std::string problem;
        EXPECT_FALSE(ParseReplayFile(c.text, file, problem)) << c.what;
        // Looks for a part of the message, so a case may leave out the tail, such as the field
        // name in brackets after a bad number.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(file.scene, "untouched") << c.what;
        EXPECT_TRUE(file.events.empty()) << c.what;
    }
}

}  // namespace
}  // namespace sniper::app
