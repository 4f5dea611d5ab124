#pragma once
// Command-line options of the sniper executable.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sniper::app {

struct Options {
    bool headless = false;
    /// Frames to run; 0 = until the game quits (window) or the default headless length.
    int frames = 0;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::string scene = "scenes/start.json";
    bool checkContent = false;
    /// Start at this level (1-based), -1 = from the stored progress.
    int level = -1;
    bool autoplay = false;
    /// Levels the bot plays before the run ends (with --autoplay); with --balance, the first
    /// levels of the database that are played (0: all of them).
    int levels = 1;
    /// How well the bot plays: "novice", "average", "expert" or "perfect".
    std::string skill = "perfect";
    /// Plays every level with seeds 1 … `seeds` and reports the win rates.
    bool balance = false;
    int seeds = 20;
    /// With --balance: the win-rate chart is written here, the table beside it as balance.md.
    std::filesystem::path plot;
    std::filesystem::path screenshot;
    /// Shows the developer lines (paths, waypoints) from the start; F3 toggles them in a window.
    bool debugDraw = false;
    /// Window size in screen points; headless runs lay out their screen at this size too.
    int width = 540;
    int height = 960;
    /// Pixels covered by a notch or bars: left, top, right, bottom.
    std::array<int, 4> safeArea{0, 0, 0, 0};
    /// Writes the run's seed, content identity and input here, for --replay.
    std::filesystem::path record;
    /// With --record: a state check in the file after every this many frames (0: none).
    int replayCheck = 0;
    /// Plays this recorded run back (headless or in a window) and checks that it ends in the
    /// recorded state.
    std::filesystem::path replay;
};

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `exitCode` after printing `message`
    int exitCode = 0;
    std::string message;
};

ParseResult ParseOptions(int argc, char** argv);

/// $XDG_DATA_HOME/sniper, else ~/.local/share/sniper, else ./sniper-data.
std::filesystem::path DefaultDataDir();
/// $SNIPER_CONTENT_DIR, else the content folder next to the build, else ./content.
std::filesystem::path DefaultContentDir();

}  // namespace sniper::app
