/*
 * Turns a recorded run into lines of text and reads such text back. The Format functions each
 * build one kind of line, and FormatReplayFile merges the per-frame lists into one stream by frame
 * number. Going the other way, ParseReplayFile cuts the text into lines and hands them one by one
 * to a Parser, which tracks how far the file has got (header, frames, levels, end) and fills a
 * ReplayFile. The Parser wraps each line after the first in a LineReader, which converts single
 * words to values. Both write to one shared problem string, where empty means no failure so far.
 * The caller steps the line number before each line and asks Finish at the end whether the end
 * line was seen.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "app/fnv_hash.h"
#include "engine/input/key.h"

namespace sniper::app {

namespace {

constexpr std::string_view kMagic = "sniper-replay 1";
// A run longer than this is not a recording but a damaged number.
constexpr int64_t kMaxFrames = std::numeric_limits<int32_t>::max();
// 65536, the upper limit for width and height and also for each safe area inset.
constexpr int kMaxScreenSide = 1 << 16;

// to_chars without a precision gives the shortest text that reads back to exactly the same value,
// so a value survives writing and parsing unchanged. It adds no terminating zero, hence the string
// is built from the range up to `end`.
std::string Number(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// A separate overload because the shortest form depends on the type: 0.1f is written "0.1" here,
// but widened to double it would come out as "0.10000000149011612".
std::string Number(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// Keys, strings and paths go in one word: spaces and line breaks are escaped.
std::string Escape(std::string_view text) {
    // The backslash is escaped too, so a literal backslash followed by s stays distinct from an
    // escaped space: "a b\c" becomes "a\sb\\c". An empty text stays empty and still counts as a
    // word, because Words keeps empty words.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The inverse of Escape. Returns nullopt for a backslash at the very end or before a letter Escape
// does not produce, so a damaged word is reported rather than read as something else.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps from the backslash to the letter after it; the loop's own ++i then moves past that
        // letter.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Six words in the order LineReader::State reads them. A change to the number or order of words
// here has to be made there too, and in the counts given to Expect for "check" (6) and "end" (7,
// with the frame count).
std::string Digest(const StateDigest& state) {
    return std::to_string(state.actors) + " " + std::to_string(state.actorsHealth) + " " +
           HexHash(state.actorsHash) + " " + std::to_string(state.buildings) + " " +
           HexHash(state.buildingsHash) + " " + HexHash(state.progressHash);
}

// Seven words, read back by LineReader::Screen in the same order: width, height, dpi, then the
// insets left, top, right, bottom. The header's screen line and the per-frame screen lines share
// this form.
std::string ScreenWords(const engine::Screen& screen) {
    const auto& inset = screen.safeArea;
    return std::to_string(screen.width) + " " + std::to_string(screen.height) + " " + Number(screen.dpi) +
           " " + std::to_string(inset.left) + " " + std::to_string(inset.top) + " " +
           std::to_string(inset.right) + " " + std::to_string(inset.bottom);
}

// These words are matched again in Parser::PrefLine, so both places must agree. The return after
// the switch covers a value outside the enumerators.
const char* PrefTypeName(engine::PrefsType type) {
    switch (type) {
        case engine::PrefsType::Int:
            return "int";
        case engine::PrefsType::Float:
            return "float";
        case engine::PrefsType::String:
            return "string";
    }
    return "int";
}

// One row pairs a word in the file with an event type.
struct EventKind {
    std::string_view name;
    engine::InputEventType type;
};

// Used in both directions: KindName looks up by type when writing, ReadEvent by name when reading.
// A new kind needs a row here and a case in the switches of ReadEvent and FormatEventLine. Its
// name must not be "screen", "dt" or "check", because FrameLine tries the event kinds before those
// words.
constexpr EventKind kEventKinds[] = {
    {"move", engine::InputEventType::MouseMove},
    {"down", engine::InputEventType::MouseDown},
    {"up", engine::InputEventType::MouseUp},
    {"scroll", engine::InputEventType::Scroll},
    {"touch-begin", engine::InputEventType::TouchBegin},
    {"touch-move", engine::InputEventType::TouchMove},
    {"touch-end", engine::InputEventType::TouchEnd},
    {"touch-cancel", engine::InputEventType::TouchCancel},
    {"key-down", engine::InputEventType::KeyDown},
    {"key-up", engine::InputEventType::KeyUp},
};

std::string_view KindName(engine::InputEventType type) {
    for (const EventKind& kind : kEventKinds) {
        if (kind.type == type) return kind.name;
    }
    return "move";
}

// Splits at every single space and keeps empty words, so "a  b" gives "a", "" and "b", and a
// doubled or trailing space changes the count that Expect checks. An empty line gives one empty
// word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t begin = 0;
    // `<=` lets a line that ends in a space yield its last, empty word. That is how an empty
    // string pref, written as "pref string name ", still has its four words.
    while (begin <= line.size()) {
        const size_t end = std::min(line.find(' ', begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    return words;
}

// Reads one line's words; the first failure sets `problem` and every later read fails too, so a
// line reads straight through and is checked once at its end.
class LineReader {
public:
    LineReader(std::string_view line, std::string& problem) : words_(Words(line)), problem_(problem) {}

    // The state lives in the caller's string, not in the reader, so that string has to be empty
    // when a new reader starts on a line.
    bool Failed() const { return !problem_.empty(); }
    size_t Count() const { return words_.size(); }
    // An index past the end gives an empty word instead of reading out of range; the number
    // readers then refuse it as a bad number.
    std::string_view Word(size_t index) const { return index < words_.size() ? words_[index] : ""; }

    /// The words from `index` on, joined as they were written.
    std::string_view Rest(size_t index, std::string_view line) const {
        if (index >= words_.size()) return "";
        // The words are views into the line, so the distance between the two pointers is the
        // word's offset. This holds only if `line` is the same text the reader was built from.
        return line.substr(static_cast<size_t>(words_[index].data() - line.data()));
    }

    /// The line has `values` values after its `lead` words ("<frame> <kind>", or a header key).
    bool Expect(size_t values, std::string_view what, size_t lead = 1) {
        // Checked before any value is read, so a missing or extra word is reported as a wrong
        // count. For "12 down 270 480 0" the lead is 2 and the values 3, which matches its five
        // words.
        if (Failed()) return false;
        if (words_.size() != lead + values) {
            problem_ = std::string(what) + " takes " + std::to_string(values) + " values, not " +
                       std::to_string(words_.size() - lead);
            return false;
        }
        return true;
    }

    // Reads a whole number in [low, high], both ends included. On failure it returns T{}, which
    // may itself lie outside the range, so callers must look at Failed before relying on the
    // value.
    template <class T>
    T Whole(size_t index, std::string_view what, T low, T high) {
        T value{};
        if (Failed()) return value;
        const std::string_view word = Word(index);
        auto [next, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first character that does not fit: "12x" gives 12 with `next` at
        // the x. Comparing `next` with the word's end refuses such leftovers, while a number too
        // large for T arrives as an error.
        if (word.empty() || error != std::errc() || next != word.data() + word.size() || value < low ||
            value > high) {
            Bad(word, what);
            return T{};
        }
        return value;
    }

    template <class T>
    T Real(size_t index, std::string_view what) {
        T value{};
        if (Failed()) return value;
        const std::string_view word = Word(index);
        auto [next, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars also accepts "inf" and "nan", so finiteness is tested separately. Without it
        // a NaN could reach the comparisons and the replayed input.
        if (word.empty() || error != std::errc() || next != word.data() + word.size() ||
            !std::isfinite(value)) {
            Bad(word, what);
            return T{};
        }
        return value;
    }

    // Wants all 16 digits as HexHash writes them, leading zeros included, so a hash that lost a
    // digit is refused instead of being read as a smaller number.
    uint64_t Hash(size_t index, std::string_view what) {
        uint64_t value = 0;
        if (Failed()) return value;
        const std::string_view word = Word(index);
        auto [next, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (word.size() != 16 || error != std::errc() || next != word.data() + word.size()) Bad(word, what);
        return value;
    }

    // Takes two words, x at `index` and y right after it. If x is bad, the read of y returns at
    // once and the message about x stays.
    engine::Vec2 Point(size_t index, std::string_view what) {
        const float x = Real<float>(index, what);
        const float y = Real<float>(index + 1, what);
        return {x, y};
    }

    std::string Text(size_t index, std::string_view what) {
        if (Failed()) return {};
        std::optional<std::string> text = Unescape(Word(index));
        if (!text) {
            problem_ = "bad escape in " + std::string(what) + " '" + std::string(Word(index)) + "'";
            return {};
        }
        return *text;
    }

    // Takes six words from `index` on, the counterpart of Digest. The two counts must not be
    // negative, but the summed health may be any 64-bit value.
    StateDigest State(size_t index) {
        StateDigest state;
        constexpr int kMaxCount = std::numeric_limits<int>::max();
        state.actors = Whole<int>(index, "actors alive", 0, kMaxCount);
        state.actorsHealth = Whole<int64_t>(index + 1, "actors' health", std::numeric_limits<int64_t>::min(),
                                            std::numeric_limits<int64_t>::max());
        state.actorsHash = Hash(index + 2, "actors hash");
        state.buildings = Whole<int>(index + 3, "buildings standing", 0, kMaxCount);
        state.buildingsHash = Hash(index + 4, "buildings hash");
        state.progressHash = Hash(index + 5, "progress hash");
        return state;
    }

    // Takes seven words from `index` on, the counterpart of ScreenWords. Sides start at 1, so a
    // screen without area is refused, while insets may be 0.
    engine::Screen Screen(size_t index) {
        engine::Screen screen;
        screen.width = Whole<int>(index, "screen width", 1, kMaxScreenSide);
        screen.height = Whole<int>(index + 1, "screen height", 1, kMaxScreenSide);
        screen.dpi = Real<float>(index + 2, "screen dpi");
        screen.safeArea.left = Whole<int>(index + 3, "safe area", 0, kMaxScreenSide);
        screen.safeArea.top = Whole<int>(index + 4, "safe area", 0, kMaxScreenSide);
        screen.safeArea.right = Whole<int>(index + 5, "safe area", 0, kMaxScreenSide);
        screen.safeArea.bottom = Whole<int>(index + 6, "safe area", 0, kMaxScreenSide);
        return screen;
    }

    // Keeps the first problem: a later complaint about the same line does not replace the one that
    // caused it.
    void Fail(std::string problem) {
        if (!Failed()) problem_ = std::move(problem);
    }

private:
    void Bad(std::string_view word, std::string_view what) {
        problem_ = "bad number '" + std::string(word) + "' (" + std::string(what) + ")";
    }

    // Views into the line given to the constructor; that text has to outlive the reader.
    std::vector<std::string_view> words_;
    std::string& problem_;
};

// Reads an event line's values after "<frame> <kind>"; false when the kind is not an event.
bool ReadEvent(LineReader& reader, std::string_view line, engine::InputEvent& event) {
    const std::string_view kind = reader.Word(1);
    const EventKind* found = nullptr;
    for (const EventKind& candidate : kEventKinds) {
        if (candidate.name == kind) found = &candidate;
    }
    if (!found) return false;
    // Starts from a fresh event, so fields that this kind does not write keep their defaults.
    event = engine::InputEvent{.type = found->type};
    constexpr int kMaxFinger = std::numeric_limits<int>::max();
    switch (found->type) {
        case engine::InputEventType::MouseMove:
            if (reader.Expect(2, kind, 2)) event.position = reader.Point(2, "position");
            break;
        case engine::InputEventType::MouseDown:
        case engine::InputEventType::MouseUp:
            // Word 0 is the frame and word 1 the kind, so values start at word 2: x, y, then the
            // button at word 4.
            if (reader.Expect(3, kind, 2)) {
                event.position = reader.Point(2, "position");
                event.button = reader.Whole<int>(4, "mouse button", 0, 2);
            }
            break;
        case engine::InputEventType::Scroll:
            if (reader.Expect(2, kind, 2)) event.scroll = reader.Point(2, "scroll");
            break;
        case engine::InputEventType::TouchBegin:
        case engine::InputEventType::TouchMove:
        case engine::InputEventType::TouchEnd:
            // For touches the finger comes first, at word 2, which moves the position to words 3
            // and 4.
            if (reader.Expect(3, kind, 2)) {
                event.fingerId = reader.Whole<int>(2, "finger", 0, kMaxFinger);
                event.position = reader.Point(3, "position");
            }
            break;
        case engine::InputEventType::TouchCancel:
            if (reader.Expect(1, kind, 2)) event.fingerId = reader.Whole<int>(2, "finger", 0, kMaxFinger);
            break;
        case engine::InputEventType::KeyDown:
        case engine::InputEventType::KeyUp: {
            // Key names may hold spaces ("left shift"): the rest of the line is the name.
            const std::string_view name = reader.Rest(2, line);
            event.key = engine::KeyFromName(name);
            if (event.key == engine::Key::None) reader.Fail("unknown key '" + std::string(name) + "'");
            break;
        }
    }
    // True says only that the kind was an event. Bad values are left in the reader's problem, and
    // the caller finds them through Failed.
    return true;
}

// Holds what has to be remembered from line to line. It is used until the first failure: nothing
// here clears the problem string, and a half-filled ReplayFile is simply dropped by
// ParseReplayFile.
class Parser {
public:
    Parser(ReplayFile& file, std::string& problem) : file_(file), problem_(problem) {}

    bool Line(std::string_view line) {
        if (ended_) return Fail("text after the end line");
        // Relies on NextLine having been called for this line, so the first line is number 1. The
        // text is compared without trimming, so a file with "\r\n" line breaks already fails here.
        if (lineNumber_ == 1) {
            if (line != kMagic)
                return Fail("not a replay file (the first line must be '" + std::string(kMagic) + "')");
            return true;
        }
        if (line.empty()) return Fail("empty line");
        LineReader reader(line, problem_);
        const std::string_view head = reader.Word(0);
        // A leading digit alone marks a frame line. A line starting with "-1" therefore goes to
        // HeaderLine and is refused as an unknown line.
        if (!head.empty() && head.front() >= '0' && head.front() <= '9') {
            FrameLine(reader, line);
        } else if (head == "level") {
            LevelLine(reader);
        } else if (head == "end") {
            EndLine(reader);
        } else {
            HeaderLine(reader);
        }
        return !reader.Failed();
    }

    // Call after the last line. Without this check a file cut between two whole lines would pass,
    // since each of its lines is well formed.
    bool Finish() {
        if (!ended_) return Fail("no end line: the recording did not finish (the file is truncated)");
        return true;
    }

    /// 1-based number of the line being read (0 before the first).
    int LineNumber() const { return lineNumber_; }
    void NextLine() { ++lineNumber_; }

private:
    bool Fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    void HeaderLine(LineReader& reader) {
        const std::string_view key = reader.Word(0);
        // Also true once a level line was read, so header lines are refused there as well.
        if (inFrames_) {
            reader.Fail("'" + std::string(key) + "' belongs in the header, before the first frame");
            return;
        }
        // A run can store many prefs, so "pref" may repeat; any other header key may appear once.
        // The order of the header lines is free.
        const bool repeatable = key == "pref";
        if (!repeatable) {
            for (const std::string& seen : seen_) {
                if (seen == key) {
                    reader.Fail("a second '" + std::string(key) + "' line");
                    return;
                }
            }
            seen_.emplace_back(key);
        }
        if (key == "seed") {
            if (reader.Expect(1, key))
                file_.seed = reader.Whole<uint64_t>(1, "seed", 0, std::numeric_limits<uint64_t>::max());
        } else if (key == "scene") {
            if (reader.Expect(1, key)) file_.scene = reader.Text(1, "scene");
            if (!reader.Failed() && file_.scene.empty()) reader.Fail("the scene is empty");
        } else if (key == "step") {
            if (reader.Expect(1, key)) file_.step = reader.Real<double>(1, "step");
            // Written as a negated range test, so whatever is not inside (0, 1] fails. Zero is
            // refused because a step has to move time forward.
            if (!reader.Failed() && !(file_.step > 0 && file_.step <= 1))
                reader.Fail("the step must be in (0, 1] seconds");
        } else if (key == "input") {
            // This line is optional, as are "check-every" and "pref": without it the defaults of
            // ReplayFile stay. HeaderComplete names the required ones.
            if (reader.Expect(2, key)) {
                file_.mousePresent = Flag(reader, 1, "mouse=");
                file_.touchSupported = Flag(reader, 2, "touch=");
            }
        } else if (key == "screen") {
            if (reader.Expect(7, key)) file_.screen = reader.Screen(1);
        } else if (key == "check-every") {
            if (reader.Expect(1, key))
                file_.checkEvery = reader.Whole<int>(1, "check-every", 0, std::numeric_limits<int>::max());
        } else if (key == "pref") {
            PrefLine(reader);
        } else {
            reader.Fail("unknown line '" + std::string(key) + "'");
        }
    }

    // Reads a word such as "mouse=1": the prefix has to match exactly and what follows must be a
    // single 0 or 1.
    static bool Flag(LineReader& reader, size_t index, std::string_view prefix) {
        const std::string_view word = reader.Word(index);
        if (word.substr(0, prefix.size()) != prefix) {
            reader.Fail("expected '" + std::string(prefix) + "0' or '" + std::string(prefix) + "1', not '" +
                        std::string(word) + "'");
            return false;
        }
        const std::string_view value = word.substr(prefix.size());
        if (value != "0" && value != "1") {
            reader.Fail("bad number '" + std::string(value) + "' (" + std::string(prefix) + " takes 0 or 1)");
            return false;
        }
        return value == "1";
    }

    void PrefLine(LineReader& reader) {
        // The three values are type, key and value. An empty string value still counts as a word.
        if (!reader.Expect(3, "pref")) return;
        StoredPref pref;
        const std::string_view type = reader.Word(1);
        pref.key = reader.Text(2, "pref key");
        if (type == "int") {
            pref.type = engine::PrefsType::Int;
            pref.intValue = reader.Whole<int>(3, "pref value", std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max());
        } else if (type == "float") {
            pref.type = engine::PrefsType::Float;
            pref.floatValue = reader.Real<float>(3, "pref value");
        } else if (type == "string") {
            pref.type = engine::PrefsType::String;
            pref.stringValue = reader.Text(3, "pref value");
        } else {
            reader.Fail("unknown pref type '" + std::string(type) + "'");
            return;
        }
        if (!reader.Failed() && pref.key.empty()) reader.Fail("a pref without a key");
        // Reached after a bad value too. That does no harm, because the failure makes Line return
        // false and the whole file is discarded.
        file_.prefs.push_back(std::move(pref));
    }

    void FrameLine(LineReader& reader, std::string_view line) {
        // The first frame line closes the header, so the required keys must have been seen by now.
        if (!HeaderComplete(reader)) return;
        if (inLevels_) {
            reader.Fail("a frame line after the level lines");
            return;
        }
        inFrames_ = true;
        // Frames count from 0 and their total is at most kMaxFrames, so the highest frame number
        // is one less.
        const int64_t frame = reader.Whole<int64_t>(0, "frame", 0, kMaxFrames - 1);
        if (reader.Failed()) return;
        // An equal number is fine, since several lines may belong to one frame; only a step
        // backwards is refused.
        if (frame < lastFrame_) {
            reader.Fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(lastFrame_) + " (events out of frame order)");
            return;
        }
        lastFrame_ = frame;
        const std::string_view kind = reader.Word(1);
        engine::InputEvent event;
        // Event kinds are tried first; false leaves the three other kinds of frame line to the
        // branches below.
        if (ReadEvent(reader, line, event)) {
            file_.events.push_back({frame, event});
        } else if (kind == "screen") {
            if (reader.Expect(7, kind, 2)) file_.screens.push_back({frame, reader.Screen(2)});
        } else if (kind == "dt") {
            if (!reader.Expect(1, kind, 2)) return;
            const double seconds = reader.Real<double>(2, "frame seconds");
            // Unlike the header's step, a single frame may take 0 seconds.
            if (!reader.Failed() && !(seconds >= 0 && seconds <= 1))
                reader.Fail("frame seconds must be in [0, 1]");
            file_.frameSeconds.push_back({frame, seconds});
        } else if (kind == "check") {
            if (reader.Expect(6, kind, 2)) file_.checks.push_back({frame, reader.State(2)});
        } else {
            reader.Fail("unknown event '" + std::string(kind) + "'");
        }
    }

    void LevelLine(LineReader& reader) {
        if (!HeaderComplete(reader) || !reader.Expect(3, "level")) return;
        // Setting both flags shuts out header lines and frame lines from here on. It also covers a
        // run with levels but no frame lines.
        inFrames_ = true;
        inLevels_ = true;
        PlayedLevel level;
        level.number = reader.Whole<int>(1, "level number", 1, std::numeric_limits<int>::max());
        level.path = reader.Text(2, "level file");
        level.hash = reader.Hash(3, "level hash");
        if (reader.Failed()) return;
        // Numbers must rise strictly, so a level listed twice is refused as well as one out of
        // order. Gaps are allowed: 1 then 4 passes.
        if (!file_.levels.empty() && level.number <= file_.levels.back().number) {
            reader.Fail("level " + std::to_string(level.number) + " comes after level " +
                        std::to_string(file_.levels.back().number));
            return;
        }
        file_.levels.push_back(std::move(level));
    }

    void EndLine(LineReader& reader) {
        if (!HeaderComplete(reader) || !reader.Expect(7, "end")) return;
        file_.frames = reader.Whole<int64_t>(1, "frames", 0, kMaxFrames);
        file_.finalState = reader.State(2);
        if (reader.Failed()) return;
        // With 3600 frames the last valid frame is 3599. A file without frame lines still has
        // lastFrame_ at -1, so even "end 0" passes.
        if (lastFrame_ >= file_.frames) {
            reader.Fail("frame " + std::to_string(lastFrame_) + " lies past the end (" +
                        std::to_string(file_.frames) + " frames)");
            return;
        }
        // Set last, after every check of the line; from then on Line refuses any further text.
        ended_ = true;
    }

    bool HeaderComplete(LineReader& reader) {
        // inFrames_ is set only after this check has passed once, so the search need not be
        // repeated for each frame line.
        if (inFrames_) return true;
        for (const char* needed : {"seed", "scene", "step", "screen"}) {
            bool found = false;
            for (const std::string& seen : seen_)
                found = found || seen == needed;
            if (!found) {
                reader.Fail("the header has no '" + std::string(needed) + "' line");
                return false;
            }
        }
        return true;
    }

    ReplayFile& file_;
    std::string& problem_;
    // Header keys met so far, "pref" excepted. Serves both to refuse duplicates and to find
    // missing keys.
    std::vector<std::string> seen_;
    int lineNumber_ = 0;
    bool inFrames_ = false;
    bool inLevels_ = false;
    bool ended_ = false;
    // -1 stands for no frame line yet and lets frame 0 pass the order test.
    int64_t lastFrame_ = -1;
};

}  // namespace

// The order of the Add calls is part of the result. Reordering them, or adding a field, gives
// another number for the same state, so it no longer compares with numbers printed before.
uint64_t StateDigest::Combined() const {
    Fnv1a hash;
    hash.Add(actors);
    hash.Add(actorsHealth);
    hash.Add(actorsHash);
    hash.Add(buildings);
    hash.Add(buildingsHash);
    hash.Add(progressHash);
    return hash.Value();
}

// to_chars writes no leading zeros, so they are put in front: 0x1f0c gives "1f0c" and 12 zeros
// before it. The fixed width is what LineReader::Hash insists on.
std::string HexHash(uint64_t hash) {
    char buffer[17];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, hash, 16);
    std::string digits = error == std::errc() ? std::string(buffer, end) : "0";
    return std::string(16 - digits.size(), '0') + digits;
}

// Writes the magic line first, as the parser demands, and every header line even where the value
// equals the default, so the file does not depend on the defaults of ReplayFile.
std::string FormatReplayHeader(const ReplayFile& file) {
    std::string out = std::string(kMagic) + "\n";
    out += "seed " + std::to_string(file.seed) + "\n";
    out += "scene " + Escape(file.scene) + "\n";
    out += "step " + Number(file.step) + "\n";
    out += std::string("input mouse=") + (file.mousePresent ? "1" : "0") +
           " touch=" + (file.touchSupported ? "1" : "0") + "\n";
    out += "screen " + ScreenWords(file.screen) + "\n";
    out += "check-every " + std::to_string(file.checkEvery) + "\n";
    for (const StoredPref& pref : file.prefs) {
        out += std::string("pref ") + PrefTypeName(pref.type) + " " + Escape(pref.key) + " ";
        switch (pref.type) {
            case engine::PrefsType::Int:
                out += std::to_string(pref.intValue);
                break;
            case engine::PrefsType::Float:
                out += Number(pref.floatValue);
                break;
            case engine::PrefsType::String:
                out += Escape(pref.stringValue);
                break;
        }
        out += "\n";
    }
    return out;
}

// Writes the values of each kind in the positions ReadEvent takes them from; the two switches must
// change together.
std::string FormatEventLine(int64_t frame, const engine::InputEvent& event) {
    std::string out = std::to_string(frame) + " " + std::string(KindName(event.type));
    const auto point = [](engine::Vec2 p) { return " " + Number(p.x) + " " + Number(p.y); };
    switch (event.type) {
        case engine::InputEventType::MouseMove:
            out += point(event.position);
            break;
        case engine::InputEventType::MouseDown:
        case engine::InputEventType::MouseUp:
            out += point(event.position) + " " + std::to_string(event.button);
            break;
        case engine::InputEventType::Scroll:
            out += point(event.scroll);
            break;
        case engine::InputEventType::TouchBegin:
        case engine::InputEventType::TouchMove:
        case engine::InputEventType::TouchEnd:
            out += " " + std::to_string(event.fingerId) + point(event.position);
            break;
        case engine::InputEventType::TouchCancel:
            out += " " + std::to_string(event.fingerId);
            break;
        case engine::InputEventType::KeyDown:
        case engine::InputEventType::KeyUp:
            // The key name is not escaped, although it may hold spaces. That works because it
            // comes last and ReadEvent takes the rest of the line.
            out += " " + std::string(engine::KeyName(event.key));
            break;
    }
    return out + "\n";
}

std::string FormatScreenLine(int64_t frame, const engine::Screen& screen) {
    return std::to_string(frame) + " screen " + ScreenWords(screen) + "\n";
}

std::string FormatFrameSecondsLine(int64_t frame, double seconds) {
    return std::to_string(frame) + " dt " + Number(seconds) + "\n";
}

std::string FormatCheckLine(int64_t frame, const StateDigest& state) {
    return std::to_string(frame) + " check " + Digest(state) + "\n";
}

std::string FormatLevelLine(const PlayedLevel& level) {
    return "level " + std::to_string(level.number) + " " + Escape(level.path) + " " + HexHash(level.hash) +
           "\n";
}

std::string FormatEndLine(int64_t frames, const StateDigest& state) {
    return "end " + std::to_string(frames) + " " + Digest(state) + "\n";
}

// A merge of four lists. Each must already be sorted by frame, or the output has frames running
// backwards, which the parser refuses.
std::string FormatReplayFile(const ReplayFile& file) {
    // Lines of one frame keep the order the recorder writes them in: screen, time, events, check.
    std::string out = FormatReplayHeader(file);
    size_t screen = 0, seconds = 0, event = 0, check = 0;
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    while (true) {
        // Picks the lowest frame at the head of any list, then writes all lines of that frame.
        // With events at 12 and 13 and a check at 59 the rounds are 12, 13 and 59; in the fourth
        // each list is used up, `frame` stays kNone and the loop ends.
        int64_t frame = kNone;
        if (screen < file.screens.size()) frame = std::min(frame, file.screens[screen].frame);
        if (seconds < file.frameSeconds.size()) frame = std::min(frame, file.frameSeconds[seconds].frame);
        if (event < file.events.size()) frame = std::min(frame, file.events[event].frame);
        if (check < file.checks.size()) frame = std::min(frame, file.checks[check].frame);
        if (frame == kNone) break;
        for (; screen < file.screens.size() && file.screens[screen].frame == frame; ++screen)
            out += FormatScreenLine(frame, file.screens[screen].screen);
        for (; seconds < file.frameSeconds.size() && file.frameSeconds[seconds].frame == frame; ++seconds)
            out += FormatFrameSecondsLine(frame, file.frameSeconds[seconds].seconds);
        for (; event < file.events.size() && file.events[event].frame == frame; ++event)
            out += FormatEventLine(frame, file.events[event].event);
        for (; check < file.checks.size() && file.checks[check].frame == frame; ++check)
            out += FormatCheckLine(frame, file.checks[check].state);
    }
    for (const PlayedLevel& level : file.levels)
        out += FormatLevelLine(level);
    return out + FormatEndLine(file.frames, file.finalState);
}

bool ParseReplayFile(std::string_view text, ReplayFile& out, std::string& problem) {
    // Filled in place of `out`, which is assigned only once everything has passed, so a failure
    // leaves the caller's data as it was.
    ReplayFile file;
    std::string lineProblem;
    Parser parser(file, lineProblem);
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t newline = text.find('\n', begin);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        // Must come before Line, which recognises the first line by its number, and before the
        // messages below, which print it.
        parser.NextLine();
        // The recorder writes whole lines only: one without its line break was cut off.
        if (newline == std::string_view::npos) {
            problem = "line " + std::to_string(parser.LineNumber()) +
                      ": the line is cut off (the file is truncated: the recording did not finish)";
            return false;
        }
        if (!parser.Line(text.substr(begin, end - begin))) {
            problem = "line " + std::to_string(parser.LineNumber()) + ": " + lineProblem;
            return false;
        }
        // Skips the line break. After the final one `begin` equals the size and the loop ends, so
        // a closing line break does not count as an extra empty line.
        begin = end + 1;
    }
    // Tested before Finish, so an empty text gets its own message instead of the one about a
    // missing end line.
    if (parser.LineNumber() == 0) {
        problem = "the file is empty";
        return false;
    }
    if (!parser.Finish()) {
        problem = lineProblem;
        return false;
    }
    out = std::move(file);
    return true;
}

}  // namespace sniper::app
