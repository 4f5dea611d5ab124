/*
 * Turns the command line into an Options value, or into a message and an exit code. CLI11 sorts
 * the arguments into flags, paths and raw text; ReadWhole and ReadWholeList then convert the
 * numbers, and a series of checks refuses combinations that make no sense together. The first
 * problem found ends the work. Folders that were not given get their defaults from the environment
 * at the very end.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/autoplay/human_skill.h"
#include "game/flow/level_limits.h"

namespace sniper::app {

namespace {

/// Reads a whole number option given as text into `out` when it lies in [low, high]. False for
/// anything else: no digits, other characters, a sign the type cannot hold, out of range.
template <class T>
bool ReadWhole(const std::string& text, T low, T high, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A lone "+" leaves nothing to read, which the begin == end test below refuses.
    if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
    T value{};
    // from_chars stops at the first character it cannot use, so "12x" leaves `next` short of `end`
    // and is refused. A number too large for T comes back as an error instead of wrapping round.
    auto [next, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || next != end || value < low || value > high) return false;
    // Written only on success, so a refused text leaves the caller's default in place.
    out = value;
    return true;
}

// Both limits must have the same type for T to be deduced, which is why callers write the seed's
// lower limit as uint64_t{0}.
template <class T>
std::string WholeRangeMessage(std::string_view name, T low, T high, const std::string& given) {
    return "sniper: " + std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + " (got '" + given + "')";
}

/// Splits "a<sep>b<sep>…" into exactly `count` whole numbers in [low, high].
template <size_t N>
bool ReadWholeList(const std::string& text, char separator, int low, int high, std::array<int, N>& out) {
    std::array<int, N> values{};
    size_t begin = 0;
    for (size_t i = 0; i < N; ++i) {
        // The last number takes the rest of the text, so a surplus separator lands in it and
        // ReadWhole refuses it: "1,2,3,4,5" read as four numbers ends with "4,5". "1080x2340"
        // splits at index 4 into 1080 and, from index 5 on, 2340.
        const size_t end = i + 1 < N ? text.find(separator, begin) : text.size();
        // Too few parts: "0,90,0" has no separator after its third number when four are wanted.
        if (end == std::string::npos) return false;
        if (!ReadWhole(text.substr(begin, end - begin), low, high, values[i])) return false;
        begin = end + 1;
    }
    // Copied once the whole list has been read, so a failure halfway leaves `out` untouched.
    out = values;
    return true;
}

// Limits for each side of --window. The upper one also bounds each --safe-area value, which keeps
// the sums in that check far from overflowing an int.
constexpr int kMinWindowSide = 120;
constexpr int kMaxWindowSide = 8192;
/// Seeds a balance run may play each level with.
constexpr int kMaxSeeds = 1000;

}  // namespace

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become a
    // relative "sniper" in the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "sniper";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "sniper";
    }
    return "sniper-data";
}

std::filesystem::path DefaultContentDir() {
    // Taken as it stands, even if the folder does not exist; main checks that and names this
    // variable in its message.
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR"); dir && *dir) return dir;
#ifdef SNIPER_SOURCE_DIR
    // The source path is fixed at build time, so it is used only if it exists on this machine.
    std::filesystem::path source = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
    if (std::filesystem::is_directory(source)) return source;
#endif
    return "content";
}

// `options` in the result is filled only on success. Help leaves it empty with exit code 0, and a
// refusal leaves it empty with exit code 2.
ParseResult ParseOptions(int argc, char** argv) {
    Options options;
    // Numbers are taken as text and read below, so that a bad one gets a message that says
    // which values are wanted.
    std::string frames;
    std::string seed;
    std::string level;
    std::string levels;
    std::string seeds;
    std::string window;
    std::string safeArea;
    std::string replayCheck;
    CLI::App cli{"Sniper: a level-based sniper game", "sniper"};
    cli.add_flag("--headless", options.headless, "Run without a window (fixed frame step, no GPU)");
    cli.add_option("--frames", frames, "Run this many frames, then quit")->type_name("N");
    cli.add_option("--seed", seed, "Seed of the game's random numbers")->type_name("S");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's progress (default $XDG_DATA_HOME/sniper)");
    cli.add_option("--content-dir", options.contentDir, "Folder of the game's content files");
    cli.add_option("--scene", options.scene, "Scene file to start, relative to the content folder");
    cli.add_flag("--check-content", options.checkContent, "Load every content file and list every error");
    cli.add_option("--level", level, "Start at this level (1-based)")->type_name("N");
    cli.add_flag("--autoplay", options.autoplay, "A bot plays: taps to start, aims at weak points, fires");
    cli.add_option("--levels", levels,
                   "Levels the bot plays (--autoplay) or the first levels played (--balance)")
        ->type_name("N");
    cli.add_option("--skill", options.skill, "How well the bot plays: novice, average, expert or perfect")
        ->type_name("SKILL");
    cli.add_flag("--balance", options.balance,
                 "Play every level with seeds 1..N (--seeds) and print each level's win rate");
    cli.add_option("--seeds", seeds, "With --balance: seeds 1..N for each level (default 20)")
        ->type_name("N");
    cli.add_option("--plot", options.plot,
                   "With --balance: write the win-rate chart here, the table beside it")
        ->type_name("FILE.png");
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame as a PNG file (the frames then take the fixed 1/60 s step)");
    cli.add_flag("--debug-draw", options.debugDraw,
                 "Show the developer lines (robot paths, waypoints); F3 toggles them in a window");

    cli.add_option("--window", window, "Window size in screen points, e.g. 1080x2340 (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--safe-area", safeArea,
                   "Pixels a notch or bars cover at the left, top, right and bottom edge, e.g. 0,90,0,60")
        ->type_name("L,T,R,B");
    cli.add_option("--record", options.record,
                   "Write the run's seed, content identity and input to this file, for --replay")
        ->type_name("FILE");
    cli.add_option("--replay-check", replayCheck, "With --record: also record the state of every N-th frame")
        ->type_name("N");
    cli.add_option("--replay", options.replay,
                   "Play a recorded run back (in a window, or with --headless) and check that it ends in "
                   "the recorded state")
        ->type_name("FILE");

    ParseResult result;
    // Fills the shared result and returns a copy, so each check can refuse in a single return
    // statement.
    auto refuse = [&result](std::string message) {
        result.exitCode = 2;
        result.message = std::move(message);
        return result;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& error) {
        return refuse(std::string("sniper: ") + error.what() + "\nRun 'sniper --help' for the options.");
    }

    constexpr int kMaxInt = std::numeric_limits<int>::max();
    constexpr uint64_t kMaxSeed = std::numeric_limits<uint64_t>::max();
    // Tells an option that was given from one left at its default, which the value alone cannot:
    // --levels 1 equals the default. It also lets an empty number, as in --frames "", be refused
    // instead of ignored.
    const auto given = [&cli](const char* name) { return cli.count(name) > 0; };
    // The condition does the work as well as the test: when the text is valid, ReadWhole has
    // already stored the number in `options`. The numeric options below follow the same pattern.
    if (given("--frames") && !ReadWhole(frames, 0, kMaxInt, options.frames))
        return refuse(WholeRangeMessage("--frames", 0, kMaxInt, frames));
    if (given("--seed") && !ReadWhole(seed, uint64_t{0}, kMaxSeed, options.seed))
        return refuse(WholeRangeMessage("--seed", uint64_t{0}, kMaxSeed, seed));
    if (given("--level") && !ReadWhole(level, 1, kMaxLevelNumber, options.level))
        return refuse(WholeRangeMessage("--level", 1, kMaxLevelNumber, level));
    if (given("--levels") && !ReadWhole(levels, 1, kMaxLevelNumber, options.levels))
        return refuse(WholeRangeMessage("--levels", 1, kMaxLevelNumber, levels));
    if (given("--window")) {
        std::array<int, 2> size{};
        if (!ReadWholeList(window, 'x', kMinWindowSide, kMaxWindowSide, size)) {
            return refuse("sniper: --window must be WIDTHxHEIGHT, each a whole number from " +
                          std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                          " (got '" + window + "')");
        }
        // This must happen before --safe-area is checked, because that check measures against the
        // final window size.
        options.width = size[0];
        options.height = size[1];
    }
    if (given("--safe-area")) {
        const bool read = ReadWholeList(safeArea, ',', 0, kMaxWindowSide, options.safeArea);
        // With the default 540x960 window, "0,90,0,60" passes since (90 + 60) * 2 = 300 is within
        // 960, while "0,300,0,200" gives 1000 and is refused.
        const auto& [left, top, right, bottom] = options.safeArea;
        // Controls need room: the covered edges may take at most half of either side.
        if (!read || (left + right) * 2 > options.width || (top + bottom) * 2 > options.height) {
            return refuse(
                "sniper: --safe-area must be LEFT,TOP,RIGHT,BOTTOM in pixels, leaving at least half of "
                "the window's width and height free (got '" +
                safeArea + "')");
        }
    }
    // Given but empty ("--data-dir ''", an unset variable in a script) would quietly mean the
    // default folder.
    for (const char* path : {"--data-dir", "--content-dir", "--screenshot", "--plot"}) {
        if (given(path) && cli.get_option(path)->as<std::string>().empty())
            return refuse("sniper: " + std::string(path) + " needs a path, not an empty value");
    }
    if (given("--seeds") && !ReadWhole(seeds, 1, kMaxSeeds, options.seeds))
        return refuse(WholeRangeMessage("--seeds", 1, kMaxSeeds, seeds));
    if (given("--levels") && !options.autoplay && !options.balance)
        return refuse("sniper: --levels counts the bot's levels and needs --autoplay or --balance");
    // Checked even when --skill is absent, since the default name passes. A misspelled name is
    // therefore reported before the complaint below that a bot run is needed.
    if (!autoplay::SkillNamed(options.skill))
        return refuse("sniper: --skill must be novice, average, expert or perfect, not '" + options.skill +
                      "'");
    if (given("--skill") && !options.autoplay && !options.balance)
        return refuse("sniper: --skill sets how the bot plays and needs --autoplay or --balance");
    for (const char* balanceOnly : {"--seeds", "--plot"}) {
        if (given(balanceOnly) && !options.balance)
            return refuse("sniper: " + std::string(balanceOnly) + " needs --balance");
    }
    // Only --autoplay is tested here, because main starts a balance run without looking at
    // --headless.
    if (given("--skill") && options.autoplay && !options.headless)
        return refuse("sniper: --skill plays headless: add --headless");
    if (options.balance && options.autoplay)
        return refuse("sniper: --balance runs the bot itself: leave out --autoplay");
    // The default of 1 suits --autoplay; without this line a plain --balance would stop after the
    // first level. Zero means the whole database to RunBalance.
    if (options.balance && !given("--levels")) options.levels = 0;
    // An empty path means "off" for both of these, so an empty value would silently run without
    // recording or replaying.
    for (const char* path : {"--record", "--replay"}) {
        if (given(path) && cli.get_option(path)->as<std::string>().empty())
            return refuse("sniper: " + std::string(path) + " needs a path, not an empty value");
    }
    // The lower limit is 1 because 0 already means that no state checks are recorded.
    if (given("--replay-check") && !ReadWhole(replayCheck, 1, kMaxInt, options.replayCheck))
        return refuse(WholeRangeMessage("--replay-check", 1, kMaxInt, replayCheck));
    if (given("--replay-check") && !given("--record"))
        return refuse("sniper: --replay-check adds state checks to a recording and needs --record");
    if (given("--record") && options.balance)
        return refuse("sniper: --record writes one run; --balance plays many");
    if (given("--replay")) {
        // The file holds everything the run needs; an option that changed it would make a
        // different run.
        constexpr const char* kRecordedOptions[] = {"--record",        "--autoplay", "--balance",  "--level",
                                                    "--levels",        "--seed",     "--frames",   "--skill",
                                                    "--check-content", "--window",   "--safe-area"};
        // --seeds, --plot and --replay-check need no entry: the checks above tie them to --balance
        // or --record, which are both in the list.
        for (const char* other : kRecordedOptions) {
            if (given(other)) {
                return refuse("sniper: --replay plays the recorded run as it was: leave out " +
                              std::string(other));
            }
        }
    }
    if (options.headless && !options.screenshot.empty()) {
        // Headless frames are drawn by nothing, so there would be no picture to write.
        return refuse(
            "sniper: --screenshot needs the window (under Xvfb where there is no display), not --headless");
    }
    // Empty can only mean "not given" here, as empty values were refused above.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir();
    // Set last, because a filled `options` is what tells main to go ahead.
    result.options = options;
    return result;
}

}  // namespace sniper::app
