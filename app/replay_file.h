#pragma once
// The replay file of a recorded run: one line per fact, so that a run appends and flushes as it
// goes and a run that stops before its end leaves no "end" line (and is refused). The header
// names the seed, the start scene, the frame step, the input devices, the first screen and the
// stored preferences the run started from; then come the frames' lines, "<frame> <what> ...",
// in frame order; then the levels the run played (their place in the level database and a hash
// of their files, so that a replay against other levels is told); "end <frames> <state>"
// closes the file.
//
//   sniper-replay 1
//   seed 3
//   scene scenes/start.json
//   step 0.016666666666666666
//   input mouse=1 touch=0
//   screen 540 960 160 0 0 0 0          width height dpi, safe area left top right bottom
//   check-every 60
//   pref int currentLevel 0
//   12 down 270 480 0                     also up, move, scroll, touch-begin, touch-move,
//   13 up 270 480 0                       touch-end, touch-cancel, key-down, key-up, screen, dt
//   59 check 3 250 1f0c... 2 77e1... 9a02...  the state after that frame (see StateDigest)
//   level 1 levels/level_01.json 8c1d02f7aa3e4b19
//   end 3600 0 0 1f0c... 2 77e1... 9a02...

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/replay_input.h"
#include "engine/loop/screen.h"
#include "engine/storage/prefs_store.h"

namespace sniper::app {

/// What a run's state comes down to, in parts so that a divergence can say which one parted.
struct StateDigest {
    /// Actors alive, and their health summed.
    int actors = 0;
    int64_t actorsHealth = 0;
    /// Every actor's health, death and position.
    uint64_t actorsHash = 0;
    /// Buildings still standing.
    int buildings = 0;
    uint64_t buildingsHash = 0;
    uint64_t progressHash = 0;
    bool operator==(const StateDigest&) const = default;
    /// The one number a run prints as "state hash=<hex>".
    uint64_t Combined() const;
};

/// A level the run loaded: its number in the level database and the file's bytes.
struct PlayedLevel {
    int number = 1;
    std::string path;  // "levels/level_01.json", in the content folder
    uint64_t hash = 0;
    bool operator==(const PlayedLevel&) const = default;
};

struct StoredPref {
    std::string key;
    engine::PrefsType type = engine::PrefsType::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct FrameSeconds {
    int64_t frame = 0;
    double seconds = 0;
};

struct FrameCheck {
    int64_t frame = 0;
    StateDigest state;
};

struct ReplayFile {
    uint64_t seed = 1;
    std::string scene;
    double step = 1.0 / 60.0;
    bool mousePresent = true;
    bool touchSupported = false;
    engine::Screen screen;
    /// A check line after every this many frames (0: none).
    int checkEvery = 0;
    std::vector<StoredPref> prefs;

    std::vector<engine::TimedInputEvent> events;
    /// Screens that changed during the run.
    std::vector<engine::TimedScreen> screens;
    /// Frames that did not take `step` (a window's real time).
    std::vector<FrameSeconds> frameSeconds;
    std::vector<FrameCheck> checks;
    /// In level database order.
    std::vector<PlayedLevel> levels;

    int64_t frames = 0;
    StateDigest finalState;
};

/// The header lines (everything before the first frame).
std::string FormatReplayHeader(const ReplayFile& file);
std::string FormatEventLine(int64_t frame, const engine::InputEvent& event);
std::string FormatScreenLine(int64_t frame, const engine::Screen& screen);
std::string FormatFrameSecondsLine(int64_t frame, double seconds);
std::string FormatCheckLine(int64_t frame, const StateDigest& state);
std::string FormatLevelLine(const PlayedLevel& level);
std::string FormatEndLine(int64_t frames, const StateDigest& state);
/// The whole file.
std::string FormatReplayFile(const ReplayFile& file);

/// Reads the text of a replay file. False, with `problem` naming the line and what is wrong
/// with it, for anything but a whole, well-formed file; `out` is then unchanged.
bool ParseReplayFile(std::string_view text, ReplayFile& out, std::string& problem);

/// "0123456789abcdef": 16 lower-case hex digits.
std::string HexHash(uint64_t hash);

}  // namespace sniper::app
