// The replay file reader on text that is the input. Whatever it reads must write back as text
// that reads again into the same file; text it refuses must leave the file it was given as it
// was and say why.

#include <string>
#include <vector>

#include "app/replay_file.h"
#include "tests/fuzz/fuzz_harness.h"

namespace sniper::fuzz {

namespace {

// Every kind of line, so that the fuzzer starts from each.
app::ReplayFile EveryLine() {
    app::ReplayFile file;
    // The largest unsigned 64-bit number, 2^64 - 1, so that a seed passing through a signed or
    // floating type would not come back whole.
    file.seed = 18446744073709551615ull;
    file.scene = "scenes/start game.json";
    file.mousePresent = false;
    file.touchSupported = true;
    file.screen = {.width = 1080, .height = 2340, .dpi = 440.5f, .safeArea = {0, 90, 0, 60}};
    file.checkEvery = 30;
    // Values that are hard to keep in text: a negative number, a fraction that binary floats only
    // approximate, a string with a space, a backslash and a line break, and a string left empty.
    file.prefs = {{.key = "currentLevel", .type = engine::PrefsType::Int, .intValue = -7},
                  {.key = "volume", .type = engine::PrefsType::Float, .floatValue = 0.1f},
                  {.key = "player name", .type = engine::PrefsType::String, .stringValue = "a b\\c\nd"},
                  {.key = "empty", .type = engine::PrefsType::String}};
    using engine::InputEvent;
    // The leading numbers may repeat but never go down, and the highest, 6, stays below the frame
    // count of 8 set further down.
    file.events = {{0, InputEvent::MouseMove({1.5f, -2})},
                   {0, InputEvent::MouseDown({3, 4}, 1)},
                   {1, InputEvent::MouseUp({3, 4}, 1)},
                   {1, InputEvent::Scroll({0, -3})},
                   {2, InputEvent::TouchBegin(7, {10, 20})},
                   {3, InputEvent::TouchMove(7, {11, 21.25f})},
                   {4, InputEvent::TouchEnd(7, {11, 21.25f})},
                   {4, InputEvent::TouchCancel(2)},
                   {5, InputEvent::KeyDown(engine::Key::LeftShift)},
                   {6, InputEvent::KeyUp(engine::Key::LeftShift)}};
    file.screens = {{3, {.width = 2340, .height = 1080, .dpi = 440.5f, .safeArea = {90, 0, 60, 0}}}};
    file.frameSeconds = {{2, 0.033}, {5, 0}};
    file.checks = {{5, {2, 300, 0xfeedull, 1, 0xbeefull, 0xcafeull}}};
    file.levels = {{1, "levels/level_01.json", 0x0123456789abcdefull}, {3, "levels/level 3.json", 42}};
    file.frames = 8;
    file.finalState = {0, 0, 1, 0, 2, 3};
    return file;
}

}  // namespace

// The first two seeds come from the current writer, so they follow its format; the recorded runs
// are passed on byte for byte as they lie on disk.
std::vector<Seed> Seeds() {
    std::vector<Seed> seeds = {{"every_line.replay", app::FormatReplayFile(EveryLine())}};
    app::ReplayFile empty;
    empty.scene = "scenes/start.json";
    seeds.push_back({"no_frames.replay", app::FormatReplayFile(empty)});
    // The recorded runs of the shipped levels.
    for (const auto& file : FilesUnder(ContentDir().parent_path() / "tests" / "replays", ".replay"))
        seeds.push_back({file.filename().string(), ReadFileBytes(file)});
    return seeds;
}

}  // namespace sniper::fuzz

// Files are compared through their written text, so a difference counts only if FormatReplayFile
// writes it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sniper;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ReplayFile file;
    // A value other than the default, so that a reader that clears the file before refusing the
    // text is noticed too.
    file.scene = "untouched";
    const std::string before = app::FormatReplayFile(file);
    std::string problem;
    if (!app::ParseReplayFile(text, file, problem)) {
        if (problem.empty()) fuzz::Fail("a refused file got no reason");
        if (app::FormatReplayFile(file) != before) fuzz::Fail("a refused file changed what it was read into");
        return 0;
    }
    // Compared with a second writing and not with the input, so accepted text need not be spelled
    // as the writer would spell it.
    const std::string written = app::FormatReplayFile(file);
    // A fresh file, so that nothing from the first reading can stand in for a value the written
    // text lost.
    app::ReplayFile again;
    if (!app::ParseReplayFile(written, again, problem))
        fuzz::Fail("the written text of a replay cannot be read back");
    if (app::FormatReplayFile(again) != written) fuzz::Fail("a replay read back from its text differs");
    return 0;
}
