// --record and --replay as a player or a script runs them: a recorded run plays back into the
// same state, a run that parts from its recording is caught at the first frame that differs,
// and a file that cannot be trusted is refused before anything plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

namespace fs = std::filesystem;

SniperRun Sniper(const std::string& arguments) {
    return RunSniper(SNIPER_BINARY, arguments, true);
}

// Binary mode keeps the bytes as they are on disk, which matters because callers compare, cut and
// rewrite the text. A file that cannot be opened gives an empty string, so the caller's own
// assertions have to notice it.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a replay is started on it. An earlier file of the same name is replaced, which the
// divergence test uses to write its second variant.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Gives the first line that begins with the prefix, since rfind with position 0 can only match at
// the start. An empty result means the run printed no state, which one test takes as a failure and
// another as proof that nothing was played.
std::string StateLine(const SniperRun& run) {
    for (const std::string& line : run.lines) {
        if (line.rfind("state hash=", 0) == 0) return line;
    }
    return "";
}

// Drops the line ends, and Joined puts one after each line again, so a text that ends in a newline
// survives the round trip unchanged. "a\nb\n" becomes {"a", "b"} and then "a\nb\n" again.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// One recording of a bot-played level, made once for the whole suite.
class ReplayAppTest : public ::testing::Test {
protected:
    // folder_ has to exist before the command is built, because Recorded() reads it. The interval
    // given to --replay-check puts the state checks into the recording that the divergence test
    // later spoils. The recording run gets a data folder separate from the one each test replays
    // with.
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        TempDir data;
        recording_ =
            new SniperRun(Sniper("--headless --autoplay --level 2 --levels 1 --replay-check 20 --record " +
                                 Recorded().string() + " --data-dir " + data.Path().string()));
    }
    static void TearDownTestSuite() {
        delete recording_;
        delete folder_;
    }
    static fs::path Recorded() { return folder_->Path() / "level_02.replay"; }

    // The extra arguments are appended as they stand, so `more` must begin with a space, as in "
    // --content-dir ...".
    SniperRun Replay(const fs::path& file, const std::string& more = "") {
        return Sniper("--headless --replay " + file.string() + " --data-dir " + data_.Path().string() + more);
    }

    static TempDir* folder_;
    static SniperRun* recording_;
    // A fixture object is built for each test, so both folders are new each time and the check
    // that data_ stayed empty speaks for that test's replay alone.
    TempDir data_;
    TempDir scratch_;
};

TempDir* ReplayAppTest::folder_ = nullptr;
SniperRun* ReplayAppTest::recording_ = nullptr;

TEST_F(ReplayAppTest, ARecordedRunPlaysBackIntoTheSameState) {
    ASSERT_EQ(recording_->exitCode, 0) << recording_->output;
    const std::string recordedState = StateLine(*recording_);
    ASSERT_FALSE(recordedState.empty()) << recording_->output;
    EXPECT_FALSE(fs::exists(Recorded().string() + ".part"));
    const std::vector<std::string> lines = Lines(ReadText(Recorded()));
    ASSERT_FALSE(lines.empty());
    // The end line is what marks a recording as finished; a file without it is refused, as the
    // truncated case further down shows.
    EXPECT_EQ(lines.back().rfind("end ", 0), 0u) << lines.back();

    SniperRun replay = Replay(Recorded());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(StateLine(replay), recordedState) << replay.output;
    // The replay plays in a data folder of its own: the player's progress is left alone.
    EXPECT_TRUE(fs::is_empty(data_.Path()));
}

TEST_F(ReplayAppTest, AHeadlessBotPlaysOnTheScreenAskedFor) {
    const fs::path file = scratch_.Path() / "sideways.replay";
    const SniperRun run =
        Sniper("--headless --autoplay --levels 1 --window 960x540 --safe-area 40,0,40,30 --record " +
               file.string() + " --data-dir " + data_.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = Lines(ReadText(file));
    // The line holds the window's 960 and 540, a value of 160, and then the four safe-area numbers
    // in the order they were given on the command line. On a mismatch up to eight leading lines
    // are printed, with min keeping the range inside a shorter file.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "screen 960 540 160 40 0 40 30"), lines.end())
        << Joined(std::vector<std::string>(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 8)));
}

TEST_F(ReplayAppTest, ARunThatPartsIsCaughtAtTheFirstFrameThatDiffers) {
    std::vector<std::string> lines = Lines(ReadText(Recorded()));
    // The hand stops after the taps that start the level: no shot is fired, and the level plays
    // out differently from there on, never before.
    int64_t changedFrame = -1;
    int events = 0;
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        // Header, level and end lines start with a letter, so a leading digit marks a line that
        // belongs to a frame. Check lines also start with one but must stay, because they are what
        // the changed run is compared against.
        const bool event = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                           line.find(" check ") == std::string::npos;
        // The counter moves only for events, so the first four are kept and the fifth and later
        // ones are dropped. The fifth one's frame, the number before its first space, is the
        // earliest at which the replay can differ.
        if (event && ++events > 4) {
            if (changedFrame < 0) changedFrame = std::stoll(line.substr(0, line.find(' ')));
            continue;
        }
        kept.push_back(line);
    }
    lines = kept;
    // Fails when the recording had four events or fewer, since then nothing was removed and there
    // would be no divergence to find.
    ASSERT_GE(changedFrame, 0);
    const fs::path changed = scratch_.Path() / "changed.replay";
    WriteText(changed, Joined(lines));
    SniperRun replay = Replay(changed);
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    const size_t at = replay.output.find("replay diverges at frame ");
    ASSERT_NE(at, std::string::npos) << replay.output;
    // The searched text is 25 characters long, so the frame number starts at at + 25, and stoll
    // stops at the first character that is no digit.
    EXPECT_GE(std::stoll(replay.output.substr(at + 25)), changedFrame) << replay.output;

    // Of two checks that no longer match, the earlier one is told.
    lines = Lines(ReadText(Recorded()));
    std::vector<size_t> checks;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(" check ") != std::string::npos) checks.push_back(i);
    }
    ASSERT_GE(checks.size(), 4u);
    // Changes the last hex digit to one that surely differs, "...c7" to "...c0" and "...c0" to
    // "...c1". The line still parses, so the replay starts and fails at the check instead of being
    // refused. Returns the line's frame number as text.
    const auto spoil = [&lines](size_t index) {
        std::string& line = lines[index];
        line.back() = line.back() == '0' ? '1' : '0';  // the stored progress hash
        return line.substr(0, line.find(' '));
    };
    // The first check stays intact, so the replay has to pass a matching check before it reaches
    // the spoiled second one, and the fourth must not be the one reported.
    spoil(checks[3]);
    const std::string first = spoil(checks[1]);
    WriteText(changed, Joined(lines));
    replay = Replay(changed);
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_NE(replay.output.find("replay diverges at frame " + first + ": the stored progress differs"),
              std::string::npos)
        << replay.output;
}

TEST_F(ReplayAppTest, AChangedLevelIsToldBeforeAnythingPlays) {
    const fs::path content = scratch_.Path() / "content";
    fs::copy(ContentDir(), content, fs::copy_options::recursive);
    // A trailing space leaves the JSON's meaning unchanged, so the refusal shows that the
    // comparison notices a change in the file's bytes even when the level itself is the same.
    std::ofstream(content / "levels" / "level_02.json", std::ios::app) << " ";
    SniperRun replay = Replay(Recorded(), " --content-dir " + content.string());
    EXPECT_EQ(replay.exitCode, 2) << replay.output;
    EXPECT_NE(replay.output.find("was made against other content: levels/level_02.json differs"),
              std::string::npos)
        << replay.output;
    EXPECT_TRUE(StateLine(replay).empty()) << replay.output;
}

TEST_F(ReplayAppTest, FilesAndOptionsItCannotTrustAreRefused) {
    const std::string text = ReadText(Recorded());
    const fs::path truncated = scratch_.Path() / "truncated.replay";
    // Cuts at the last "end ", leaving whole lines before it, so the missing end line is the only
    // damage.
    WriteText(truncated, text.substr(0, text.rfind("end ")));
    const fs::path binary = scratch_.Path() / "binary.replay";
    // The explicit length of 10 keeps the two zero bytes, at which a plain C string would stop.
    WriteText(binary, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // Bad files and bad options end with exit code 2, while a recording path that cannot be opened
    // ends with 1. The cases that name the shared recording rely on being refused before it is
    // written to, as other tests replay it.
    const Case cases[] = {
        {"--headless --replay " + truncated.string(), 2, "no end line: the recording did not finish"},
        {"--headless --replay " + binary.string(), 2, "line 1: not a replay file"},
        {"--headless --replay " + (scratch_.Path() / "missing.replay").string(), 2,
         "cannot read the replay file"},
        {"--headless --replay " + Recorded().string() + " --autoplay", 2,
         "--replay plays the recorded run as it was"},
        {"--headless --replay " + Recorded().string() + " --seed 4", 2, "leave out --seed"},
        {"--headless --frames 3 --replay-check 5", 2, "--replay-check adds state checks to a recording"},
        {"--headless --frames 3 --record " + Recorded().string() + " --replay-check 0", 2,
         "--replay-check must be a whole number from 1"},
        {"--headless --frames 3 --record ''", 2, "--record needs a path"},
        {"--headless --frames 3 --record " + (scratch_.Path() / "no" / "such" / "folder.replay").string(), 1,
         "cannot record"},
    };
    for (const Case& c : cases) {
        SniperRun run = Sniper(c.arguments + " --data-dir " + data_.Path().string());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
}  // namespace sniper::testing
