/*
 * Replays a recording in a fixed order of calls: open the file, build the world from its options,
 * start the scene, then play the frames. Opening fills the parsed recording and the data folder
 * that the later steps read. Playing feeds recorded frame times to a caller's callback, which lets
 * window and headless runs share the same loop and comparisons. A status other than 0 from
 * starting ends the run before any frame.
 */
#include "app/replay_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/game_start.h"
#include "app/replay_state.h"
#include "engine/input/input.h"
#include "engine/input/replay_input.h"
#include "engine/storage/preferences.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. An empty file gives empty text and still counts
// as read, which leaves the verdict to the parser.
bool ReadWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

ReplayPlayback::~ReplayPlayback() {
    std::error_code error;
    // The path is empty until the folder has been made, so a failed open deletes nothing. A failed
    // removal is ignored.
    if (!dataDir_.empty()) fs::remove_all(dataDir_, error);
}

bool ReplayPlayback::Open(const Options& options) {
    const std::string name = options.replay.string();
    std::string text;
    if (!ReadWholeFile(options.replay, text)) {
        std::fprintf(stderr, "sniper: cannot read the replay file %s\n", name.c_str());
        return false;
    }
    std::string problem;
    if (!ParseReplayFile(text, file_, problem)) {
        std::fprintf(stderr, "sniper: replay file %s: %s\n", name.c_str(), problem.c_str());
        return false;
    }
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) temp = "/tmp";
    std::string pattern = (temp / "sniper-replay-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards the pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) {
        std::fputs("sniper: cannot make a data folder for the replay\n", stderr);
        return false;
    }
    dataDir_ = pattern;
    return true;
}

engine::WorldOptions ReplayPlayback::WorldOptionsFor(const Options& options, bool headless) const {
    // The app:: prefix is needed because this method hides the free function of the same name. The
    // recorded values then replace the command line's seed and step.
    engine::WorldOptions worldOptions = app::WorldOptionsFor(options, headless);
    worldOptions.seed = file_.seed;
    worldOptions.fixedFrameSeconds = file_.step;
    worldOptions.dataDir = dataDir_;
    return worldOptions;
}

int ReplayPlayback::Start(const Options& options, engine::World& world) {
    // Screen, input and preferences all go in before the scene loads, because its objects may read
    // them while they set up.
    world.GetScreen() = file_.screen;
    engine::Input::Get().AddSource<engine::ReplayInput>(file_.events, file_.screens, file_.mousePresent,
                                                        file_.touchSupported);
    if (!RestorePrefs(file_.prefs, engine::Preferences())) {
        std::fputs("sniper: cannot store the replay's starting preferences\n", stderr);
        return 1;
    }
    Options start = options;
    start.scene = file_.scene;
    start.level = -1;  // the recorded preferences hold the level counter
    start.record.clear();
    if (!LoadStartScene(start, world)) return 1;
    // Done after loading because the level database is looked up in the loaded scene.
    const std::string difference =
        DescribeLevelDifference(file_.levels, LevelDatabase(world), options.contentDir);
    if (!difference.empty()) {
        std::fprintf(stderr, "sniper: replay file %s was made against other content: %s\n",
                     options.replay.string().c_str(), difference.c_str());
        return 2;
    }
    return 0;
}

int ReplayPlayback::Play(engine::World& world, const std::function<bool(double)>& runFrame) {
    // Both indexes only move forward, so the recorded lists must be in frame order.
    size_t seconds = 0;
    size_t check = 0;
    for (int64_t frame = 0; frame < file_.frames; ++frame) {
        // Tested before a frame runs, so a quit raised during the last recorded frame is no
        // divergence: the loop has already ended.
        if (world.QuitRequested()) {
            std::printf("replay diverges at frame %lld: the game quit there, the recording ran %lld frames\n",
                        static_cast<long long>(frame), static_cast<long long>(file_.frames));
            return 1;
        }
        double step = file_.step;
        // Just the odd frames are listed. With a step of 0.02 and an entry of 0.05 for frame 5,
        // frames 4 and 6 still take 0.02.
        if (seconds < file_.frameSeconds.size() && file_.frameSeconds[seconds].frame == frame)
            step = file_.frameSeconds[seconds++].seconds;
        if (!runFrame(step)) {
            std::printf("replay stopped at frame %lld of %lld\n", static_cast<long long>(frame),
                        static_cast<long long>(file_.frames));
            return 1;
        }
        // Compared after the frame has run, matching the recorder, which takes its digest at the
        // frame's end.
        for (; check < file_.checks.size() && file_.checks[check].frame == frame; ++check) {
            const StateDigest now = DigestOf(world);
            if (now != file_.checks[check].state) {
                std::printf("replay diverges at frame %lld: %s\n", static_cast<long long>(frame),
                            DescribeStateDifference(file_.checks[check].state, now).c_str());
                return 1;
            }
        }
    }
    const StateDigest final = DigestOf(world);
    // Printed before the comparison, so a run that differs only at the end still shows its hash.
    std::printf("state hash=%s\n", HexHash(final.Combined()).c_str());
    if (final != file_.finalState) {
        // Frames count from 0, so a recording of 100 ends at frame 99; one of 0 frames has no last
        // frame to name.
        const std::string where = file_.frames > 0
                                      ? "at frame " + std::to_string(file_.frames - 1) + " (the end)"
                                      : "before its first frame";
        std::printf("replay diverges %s: %s\n", where.c_str(),
                    DescribeStateDifference(file_.finalState, final).c_str());
        return 1;
    }
    return 0;
}

int RunReplay(const Options& options) {
    ReplayPlayback playback;
    if (!playback.Open(options)) return 2;
    auto world = CreateGameWorld(playback.WorldOptionsFor(options, true));
    if (const int status = playback.Start(options, *world); status != 0) return status;
    // This callback never stops the run, so playback ends by a quit, a difference or the last
    // frame.
    return playback.Play(*world, [&world](double seconds) {
        world->RunFrame(seconds);
        return true;
    });
}

}  // namespace sniper::app
